#pragma once
// The per-pixel 16-bit 5-5-5 operations of the plain routines. Red, green and blue are worked
// on together in one 32-bit value: sums keep the top bit of each field apart so that no carry
// crosses into the next field. The vector files use them for the pixels that do not fill a
// vector (internal linkage, see pixel_rows.h).
#include <cstdint>

#include "support/blend/blend.h"
#include "support/blend/pixel_rows.h"

namespace vorlandix {
namespace blend {
namespace {

constexpr uint32_t kColour = 0x7fff;
constexpr uint32_t kTopBit = 0x8000;
constexpr uint32_t kFieldTops = 0x4210;  // bit 4 of blue, green and red
constexpr uint32_t kFieldLows = 0x3def;  // bits 0-3 of each

// The per-field sums of two colours and, for every field whose sum passed 31, all five of
// its bits set in `carried`.
struct FieldSum {
  uint32_t sum;
  uint32_t carried;
};

inline FieldSum AddFields(uint32_t c, uint32_t e) {
  const uint32_t low = (c & kFieldLows) + (e & kFieldLows);  // at most 30 per field
  const uint32_t differ = c ^ e;
  const uint32_t carries = ((c & e) | (differ & low)) & kFieldTops;
  return {low ^ (differ & kFieldTops), (carries << 1) - (carries >> 4)};
}

inline uint16_t Pixel16(uint32_t value) {
  return static_cast<uint16_t>(value);
}

// min(d + s, 31) per component; the top bits are combined with exclusive or.
struct Add16 {
  uint16_t operator()(uint16_t d, uint16_t s) const {
    const FieldSum r = AddFields(d & kColour, s & kColour);
    return Pixel16((r.sum | r.carried) | ((d ^ s) & kTopBit));
  }
};

// d + ~s carries out of a field exactly when d > s, leaving d - s - 1; other fields become 0,
// and so does the top bit.
struct Sub16 {
  uint16_t operator()(uint16_t d, uint16_t s) const {
    const FieldSum r = AddFields(d & kColour, ~s & kColour);
    return Pixel16(r.sum & r.carried);
  }
};

// Red with blue and green with the top bit each share one product: a weighted field needs 10
// bits, and the fields within each pair are at least that far apart.
struct Alpha16 {
  uint32_t a;  // 0 to 32
  explicit Alpha16(uint32_t alpha) : a(alpha >> 3) {}
  uint16_t operator()(uint16_t d, uint16_t s) const {
    const uint32_t rb = ((d & 0x7c1fu) * (32 - a) + (s & 0x7c1fu) * a) >> 5;
    const uint32_t gt = ((d & 0x83e0u) * (32 - a) + (s & 0x83e0u) * a) >> 5;
    return Pixel16((rb & 0x7c1f) | (gt & 0x83e0));
  }
};

}  // namespace
}  // namespace blend
}  // namespace vorlandix
