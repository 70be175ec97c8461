#pragma once
// The keyed copies in vectors, for any vector operations V (simd_sse2.h, simd_avx2.h): each
// vector of source pixels is compared with the key and merged with the destination vector, so
// that a keyed pixel keeps its destination value; no branch depends on the pixels, since key
// pixels lie where a sprite's edges happen to fall. Results are those of the plain walk. Each
// file that includes this compiles it for its own target (internal linkage, see
// pixel_rows.h).
#include <cstddef>
#include <cstdint>

#include "support/blend/blend.h"
#include "support/blend/blend_variants.h"
#include "support/blend/pixel_rows.h"

namespace vorlandix {
namespace blend {
namespace {

// Pixel by pixel, first to last, so that each pixel reads what the pixels before it have
// written where a source row overlaps its destination row in part.
template <typename Pixel>
void CopyKeyedPixels(unsigned char* d, const unsigned char* s, size_t from, size_t to, Pixel key) {
  for (size_t at = from; at < to; at += sizeof(Pixel)) {
    const Pixel source = LoadPixel<Pixel>(s + at);
    if (source != key) {
      StorePixel<Pixel>(d + at, source);
    }
  }
}

template <typename V, typename Pixel>
struct CopyKeyedRow {
  using Vec = typename V::Vec;
  static constexpr size_t kVectorBytes = V::kBytes;

  static Vec Merged(const unsigned char* d, const unsigned char* s, Vec keys) {
    const Vec source = V::Load(s);
    return V::Select(V::Equal(Pixel{}, source, keys), V::Load(d), source);
  }
  static void Vector(unsigned char* d, const unsigned char* s, Vec keys) {
    V::Store(d, Merged(d, s, keys));
  }
  // Four vectors read before any is written.
  static void Block(unsigned char* d, const unsigned char* s, Vec keys) {
    Vec v[4];
    for (size_t i = 0; i < 4; ++i) {
      v[i] = Merged(d + i * kVectorBytes, s + i * kVectorBytes, keys);
    }
    for (size_t i = 0; i < 4; ++i) {
      V::Store(d + i * kVectorBytes, v[i]);
    }
  }

  // A row of at least one vector ends with a vector that lines up with its end and may cover
  // pixels done already: copying a pixel again under the same key changes nothing, because the
  // source row is not the destination row (or is the very same row, where nothing changes).
  static void Row(unsigned char* d, const unsigned char* s, size_t rowBytes, Pixel key, Vec keys) {
    if (rowBytes < kVectorBytes || !RowsIndependent(d, s, rowBytes)) {
      CopyKeyedPixels<Pixel>(d, s, 0, rowBytes, key);
      return;
    }
    size_t at = 0;
    for (; at + 4 * kVectorBytes <= rowBytes; at += 4 * kVectorBytes) {
      Block(d + at, s + at, keys);
    }
    for (; at + kVectorBytes <= rowBytes; at += kVectorBytes) {
      Vector(d + at, s + at, keys);
    }
    if (at < rowBytes) {
      Vector(d + rowBytes - kVectorBytes, s + rowBytes - kVectorBytes, keys);
    }
  }

  static void AllRows(const BlitParams& p, Pixel key, Vec keys) {
    blend::Rows rows(p);
    if (rows.width <= 0) {
      return;
    }
    const size_t rowBytes = static_cast<size_t>(rows.width) * sizeof(Pixel);
    for (int32_t row = 0; row < rows.height; ++row) {
      Row(rows.DstRow(row), rows.SrcRow(row), rowBytes, key, keys);
    }
  }
};

template <typename V>
void CopyKeyed16(BlitParams* p) {
  const uint16_t key = Key16(p->colorKey);
  CopyKeyedRow<V, uint16_t>::AllRows(*p, key, V::Splat16(key));
}

template <typename V>
void CopyKeyed32(BlitParams* p) {
  CopyKeyedRow<V, uint32_t>::AllRows(*p, p->colorKey, V::Splat32(p->colorKey));
}

template <typename V>
constexpr VariantSet CopyKeyedRoutines() {
  const SlotRoutine pairs[] = {{kCopyKeyed16, CopyKeyed16<V>}, {kCopyKeyed32, CopyKeyed32<V>}};
  return MakeVariantSet(pairs);
}

}  // namespace
}  // namespace blend
}  // namespace vorlandix
