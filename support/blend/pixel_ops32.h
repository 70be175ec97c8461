#pragma once
// The per-pixel 32-bit operations of the plain routines. Bytes 0 and 2 are worked on in one
// 32-bit value and bytes 1 and 3 in another (or byte 1 alone in the alpha blend), each byte
// with eight spare bits above it that catch its carry or its product. Used by the vector files
// too, like pixel_ops16.h.
#include <cstdint>

#include "support/blend/blend.h"
#include "support/blend/pixel_rows.h"

namespace vorlandix {
namespace blend {
namespace {

constexpr uint32_t kEven = 0x00ff00ff;
constexpr uint32_t kCarries = 0x01000100;

// All ones over every byte of a sum of two even-byte values that carried out of that byte.
inline uint32_t CarriedBytes(uint32_t sum) {
  const uint32_t carries = sum & kCarries;
  return carries - (carries >> 8);
}

// min(d + s, 255) in all four bytes.
struct Add32 {
  uint32_t operator()(uint32_t d, uint32_t s) const {
    uint32_t even = (d & kEven) + (s & kEven);
    uint32_t odd = ((d >> 8) & kEven) + ((s >> 8) & kEven);
    even |= CarriedBytes(even);
    odd |= CarriedBytes(odd);
    return (even & kEven) | ((odd & kEven) << 8);
  }
};

// d + ~s carries out of a byte exactly when d > s, leaving d - s - 1; other bytes become 0.
struct Sub32 {
  uint32_t operator()(uint32_t d, uint32_t s) const {
    const uint32_t notS = ~s;
    uint32_t even = (d & kEven) + (notS & kEven);
    uint32_t odd = ((d >> 8) & kEven) + ((notS >> 8) & kEven);
    even &= CarriedBytes(even);
    odd &= CarriedBytes(odd);
    return (even & kEven) | ((odd & kEven) << 8);
  }
};

// Each weighted colour byte needs 16 bits: red and blue share one product, green has its own,
// the top byte is dropped.
struct Alpha32 {
  uint32_t b;  // 0 to 256
  explicit Alpha32(uint32_t alpha) : b(alpha) {}
  uint32_t operator()(uint32_t d, uint32_t s) const {
    const uint32_t rb = ((d & kEven) * (256 - b) + (s & kEven) * b) >> 8;
    const uint32_t g = ((d & 0xff00u) * (256 - b) + (s & 0xff00u) * b) >> 8;
    return (rb & kEven) | (g & 0xff00u);
  }
};

}  // namespace
}  // namespace blend
}  // namespace vorlandix
