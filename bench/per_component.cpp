/*
 * Blends a source rectangle into a destination, in place, for 16-bit pixels of three 5-bit fields
 * and 32-bit pixels of four bytes. Each public routine hands ForEach a pixel function, which
 * splits both pixels through Fields555 or Bytes, combines the parts in 32-bit arithmetic and packs
 * them again. No state passes from one pixel to the next.
 */
#include "bench/per_component.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vorlandix {
namespace bench {
namespace {

// Calls pixel(d, s) for every pixel, rows first to last, each row first to last.
template <typename Pixel, typename Op>
void ForEach(const BlitParams& p, Op op) {
  for (int32_t row = 0; row < p.height; ++row) {
    // Strides count bytes; widening the row first keeps the product out of 32-bit arithmetic where
    // pointers are 64-bit.
    unsigned char* d = static_cast<unsigned char*>(p.dst) + ptrdiff_t{row} * p.dstStride;
    const unsigned char* s =
        static_cast<const unsigned char*>(p.src) + ptrdiff_t{row} * p.srcStride;
    for (int32_t i = 0; i < p.width; ++i) {
      Pixel dv;
      Pixel sv;
      // Copied bytewise, so rows need no alignment for Pixel.
      std::memcpy(&dv, d + i * sizeof(Pixel), sizeof dv);
      std::memcpy(&sv, s + i * sizeof(Pixel), sizeof sv);
      dv = op(dv, sv);
      std::memcpy(d + i * sizeof(Pixel), &dv, sizeof dv);
    }
  }
}

// Applies f to each of the three 5-bit fields (shifts 0, 5, 10); the top bit comes from top.
template <typename F>
uint16_t Fields555(uint16_t d, uint16_t s, uint32_t top, F f) {
  uint32_t out = top << 15;
  for (int shift = 0; shift <= 10; shift += 5) {
    // f must return at most 31, or its result spills into the next field.
    out |= f((d >> shift) & 31u, (s >> shift) & 31u) << shift;
  }
  return static_cast<uint16_t>(out);
}

// Applies f to each byte i (0 to 3) of the pixel.
template <typename F>
uint32_t Bytes(uint32_t d, uint32_t s, F f) {
  uint32_t out = 0;
  for (int i = 0; i < 4; ++i) {
    out |= f((d >> (8 * i)) & 255u, (s >> (8 * i)) & 255u, i) << (8 * i);
  }
  return out;
}

}  // namespace

void PerComponentAdd16(BlitParams* p) {
  ForEach<uint16_t>(*p, [](uint16_t d, uint16_t s) {
    // The top bits add without carry (XOR); fields saturate, so 20 + 15 gives 31.
    return Fields555(d, s, ((d ^ s) >> 15) & 1u,
                     [](uint32_t a, uint32_t b) { return std::min(a + b, 31u); });
  });
}

void PerComponentSub16(BlitParams* p) {
  ForEach<uint16_t>(*p, [](uint16_t d, uint16_t s) {
    // One less than the difference, floored at 0: 20 and 5 give 14.
    return Fields555(d, s, 0, [](uint32_t a, uint32_t b) { return a > b ? a - b - 1 : 0; });
  });
}

void PerComponentAlpha16(BlitParams* p) {
  const uint32_t a = p->alpha >> 3;
  ForEach<uint16_t>(*p, [a](uint16_t d, uint16_t s) {
    // Rounding down, with a from 1 to 31 the top bit survives only if set in both pixels.
    const uint32_t top = ((d >> 15) * (32 - a) + (s >> 15) * a) >> 5;
    return Fields555(d, s, top,
                     [a](uint32_t x, uint32_t y) { return (x * (32 - a) + y * a) >> 5; });
  });
}

void PerComponentAdd32(BlitParams* p) {
  ForEach<uint32_t>(*p, [](uint32_t d, uint32_t s) {
    return Bytes(d, s, [](uint32_t a, uint32_t b, int) { return std::min(a + b, 255u); });
  });
}

void PerComponentSub32(BlitParams* p) {
  ForEach<uint32_t>(*p, [](uint32_t d, uint32_t s) {
    return Bytes(d, s, [](uint32_t a, uint32_t b, int) { return a > b ? a - b - 1 : 0; });
  });
}

void PerComponentAlpha32(BlitParams* p) {
  const uint32_t b = p->alpha;
  ForEach<uint32_t>(*p, [b](uint32_t d, uint32_t s) {
    return Bytes(d, s, [b](uint32_t x, uint32_t y, int i) {
      // The top byte is cleared. Alpha 255 still falls short of the source: 255 over 0 gives 65025
      // >> 8 = 254.
      return i == 3 ? 0 : (x * (256 - b) + y * b) >> 8;
    });
  });
}

}  // namespace bench
}  // namespace vorlandix
