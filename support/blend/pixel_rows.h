#pragma once
// The row walk shared by the plain blend routines. Pixels are read and written as whole words
// through memcpy: surfaces need no particular alignment, the pixel memory may alias anything
// (the record included, which is why it is read once up front), and the compiler still emits
// single moves. Rows are addressed from the first row so that a negative stride never steps
// a pointer outside the surface.
//
// Everything here has internal linkage: files compiled with SSE2 or AVX2 include it too, and
// a shared out-of-line copy of a helper might otherwise be the one that code without those
// instructions ends up calling.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "support/blend/blend.h"

namespace vorlandix {
namespace blend {
namespace {

template <typename Pixel>
inline Pixel LoadPixel(const unsigned char* at) {
  Pixel value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

template <typename Pixel>
inline void StorePixel(unsigned char* at, Pixel value) {
  std::memcpy(at, &value, sizeof value);
}

struct Rows {
  unsigned char* dst;
  const unsigned char* src;
  ptrdiff_t dstStride;
  ptrdiff_t srcStride;
  int32_t width;
  int32_t height;

  explicit Rows(const BlitParams& p)
      : dst(static_cast<unsigned char*>(p.dst)),
        src(static_cast<const unsigned char*>(p.src)),
        dstStride(p.dstStride),
        srcStride(p.srcStride),
        width(p.width),
        height(p.height) {}

  unsigned char* DstRow(int32_t row) const { return dst + row * dstStride; }
  const unsigned char* SrcRow(int32_t row) const { return src + row * srcStride; }
};

// The 5-5-5 value of a 0x??RRGGBB key: the top five bits of each component, top bit 0.
inline uint16_t Key16(uint32_t colorKey) {
  return static_cast<uint16_t>(((colorKey >> 9) & 0x7c00) | ((colorKey >> 6) & 0x3e0) |
                               ((colorKey >> 3) & 0x1f));
}

// True when no pixel of a row reads bytes that another pixel of the same row writes: the
// source and destination rows lie apart or are the very same row. The order in which such a
// row is walked cannot show in its result.
inline bool RowsIndependent(const unsigned char* d, const unsigned char* s, size_t rowBytes) {
  const uintptr_t dAt = reinterpret_cast<uintptr_t>(d);
  const uintptr_t sAt = reinterpret_cast<uintptr_t>(s);
  return dAt == sAt || dAt + rowBytes <= sAt || sAt + rowBytes <= dAt;
}

// Calls walk(dst row, src row, row bytes) for each row of width pixels. Rows that follow each
// other without a gap in both rectangles, in the same direction, are one block and are passed
// as such, unless the two blocks overlap (the rows of one rectangle may be the rows of the
// other shifted by whole rows, where each row still has to read what the rows before it wrote).
template <typename Pixel, typename Walk>
void ForEachRowBlock(const BlitParams& p, Walk walk) {
  Rows rows(p);
  if (rows.width <= 0 || rows.height <= 0) {
    return;
  }
  const ptrdiff_t rowBytes = ptrdiff_t{rows.width} * ptrdiff_t{sizeof(Pixel)};
  if (rows.dstStride == rows.srcStride &&
      (rows.dstStride == rowBytes || rows.dstStride == -rowBytes)) {
    const ptrdiff_t lastRow = (rows.height - 1) * rows.dstStride;
    const ptrdiff_t lowest = lastRow < 0 ? lastRow : 0;
    const size_t bytes = static_cast<size_t>(rowBytes * rows.height);
    if (RowsIndependent(rows.dst + lowest, rows.src + lowest, bytes)) {
      walk(rows.dst + lowest, rows.src + lowest, bytes);
      return;
    }
  }
  for (int32_t row = 0; row < rows.height; ++row) {
    walk(rows.DstRow(row), rows.SrcRow(row), static_cast<size_t>(rowBytes));
  }
}

// Each row copied as one block of width pixels with the C runtime's memcpy.
template <typename Pixel>
void CopyRows(const BlitParams& p) {
  ForEachRowBlock<Pixel>(
      p, [](unsigned char* d, const unsigned char* s, size_t bytes) { std::memcpy(d, s, bytes); });
}

// Destination pixel i becomes op(d, s), from the first pixel of each row to its last.
template <typename Pixel, typename Op>
void BlendRows(const BlitParams& p, Op op) {
  Rows rows(p);
  for (int32_t row = 0; row < rows.height; ++row) {
    unsigned char* d = rows.DstRow(row);
    const unsigned char* s = rows.SrcRow(row);
    for (int32_t i = 0; i < rows.width; ++i) {
      const size_t at = static_cast<size_t>(i) * sizeof(Pixel);
      StorePixel<Pixel>(d + at, op(LoadPixel<Pixel>(d + at), LoadPixel<Pixel>(s + at)));
    }
  }
}

// As BlendRows, but a source pixel equal to key leaves its destination pixel as it is. The
// unchanged pixel is written back rather than skipped so that the loop has no branch and the
// compiler may widen it.
template <typename Pixel, typename Op>
void BlendRowsKeyed(const BlitParams& p, Pixel key, Op op) {
  BlendRows<Pixel>(p, [key, op](Pixel d, Pixel s) { return s == key ? d : op(d, s); });
}

}  // namespace
}  // namespace blend
}  // namespace vorlandix
