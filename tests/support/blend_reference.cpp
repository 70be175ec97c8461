/*
 * Works out in scalar code what each blend routine must leave in memory, for the tests to compare
 * with. ReferenceBlit walks the rectangle, lets ReferenceSkips test each source pixel against the
 * colour key, and otherwise stores what ReferencePixel makes of the pair. The BlendRoutineInfo
 * passed along selects pixel size, operation, keying and the MMX differences. No state is kept
 * between calls.
 */
#include "tests/support/blend_reference.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace vorlandix {
namespace testing {

// The tests index this table with blend::Slot values, so a row's position must equal its slot
// number.
const BlendRoutineInfo kBlendRoutines[22] = {
    {"Blit16Copy", Blit16Copy, 2, BlendOp::kCopy, false, false},
    {"Blit16CopyKeyed", Blit16CopyKeyed, 2, BlendOp::kCopy, true, false},
    {"Blit16Alpha", Blit16Alpha, 2, BlendOp::kAlpha, false, false},
    {"Blit16AlphaKeyed", Blit16AlphaKeyed, 2, BlendOp::kAlpha, true, false},
    {"Blit16Add", Blit16Add, 2, BlendOp::kAdd, false, false},
    {"Blit16AddKeyed", Blit16AddKeyed, 2, BlendOp::kAdd, true, false},
    {"Blit16Sub", Blit16Sub, 2, BlendOp::kSub, false, false},
    {"Blit16SubKeyed", Blit16SubKeyed, 2, BlendOp::kSub, true, false},
    {"Blit32Copy", Blit32Copy, 4, BlendOp::kCopy, false, false},
    {"Blit32CopyKeyed", Blit32CopyKeyed, 4, BlendOp::kCopy, true, false},
    {"Blit32Alpha", Blit32Alpha, 4, BlendOp::kAlpha, false, false},
    {"Blit32AlphaKeyed", Blit32AlphaKeyed, 4, BlendOp::kAlpha, true, false},
    {"Blit32Add", Blit32Add, 4, BlendOp::kAdd, false, false},
    {"Blit32AddKeyed", Blit32AddKeyed, 4, BlendOp::kAdd, true, false},
    {"Blit32Sub", Blit32Sub, 4, BlendOp::kSub, false, false},
    {"Blit32SubKeyed", Blit32SubKeyed, 4, BlendOp::kSub, true, false},
    {"Blit32AlphaMmx", Blit32AlphaMmx, 4, BlendOp::kAlpha, false, true},
    {"Blit32AlphaKeyedMmx", Blit32AlphaKeyedMmx, 4, BlendOp::kAlpha, true, true},
    {"Blit32AddMmx", Blit32AddMmx, 4, BlendOp::kAdd, false, true},
    {"Blit32AddKeyedMmx", Blit32AddKeyedMmx, 4, BlendOp::kAdd, true, true},
    {"Blit32SubMmx", Blit32SubMmx, 4, BlendOp::kSub, false, true},
    {"Blit32SubKeyedMmx", Blit32SubKeyedMmx, 4, BlendOp::kSub, true, true},
};

namespace {

struct Rgb555 {
  uint32_t c[3];  // red, green, blue
  uint32_t top;
};

Rgb555 Split555(uint32_t p) {
  return {{(p >> 10) & 31, (p >> 5) & 31, p & 31}, (p >> 15) & 1};
}

uint32_t Join555(const Rgb555& v) {
  return Pixel555(v.c[0], v.c[1], v.c[2], v.top);
}

uint32_t Byte(uint32_t p, int i) {
  return (p >> (8 * i)) & 255;
}

// Dividing alpha by 8 turns 0 to 256 into weights 0 to 32: alpha 7 still gives weight 0 and keeps
// the destination, 256 gives exactly the source.
uint32_t Pixel16(const BlendRoutineInfo& info, uint32_t d, uint32_t s, uint32_t alpha) {
  const Rgb555 dv = Split555(d);
  const Rgb555 sv = Split555(s);
  Rgb555 out = dv;
  const uint32_t a = alpha / 8;
  for (int i = 0; i < 3; ++i) {
    const uint32_t dc = dv.c[i];
    const uint32_t sc = sv.c[i];
    switch (info.op) {
      case BlendOp::kCopy:
        out.c[i] = sc;
        break;
      case BlendOp::kAdd:
        out.c[i] = std::min(dc + sc, 31u);
        break;
      case BlendOp::kSub:
        // One less than the difference: 10 minus 3 gives 6. The comparison also keeps the unsigned
        // subtraction from wrapping.
        out.c[i] = dc > sc ? dc - sc - 1 : 0;
        break;
      case BlendOp::kAlpha:
        out.c[i] = (dc * (32 - a) + sc * a) / 32;
        break;
    }
  }
  switch (info.op) {
    case BlendOp::kCopy:
      out.top = sv.top;
      break;
    case BlendOp::kAdd:
      // The top bits add without carry, so two set bits give 0.
      out.top = dv.top != sv.top ? 1 : 0;
      break;
    case BlendOp::kSub:
      out.top = 0;
      break;
    case BlendOp::kAlpha:
      // At weights 1 to 31 the division leaves 1 only if both top bits are set.
      out.top = (dv.top * (32 - a) + sv.top * a) / 32;
      break;
  }
  return Join555(out);
}

// The two end values don't follow the blend formula: alpha 0 gives 0, not d, and 256 gives s minus
// d modulo 256, so d 0x40 and s 0 give 0xc0.
uint32_t MmxAlphaByte(uint32_t d, uint32_t s, uint32_t alpha) {
  if (alpha == 0) {
    return 0;
  }
  if (alpha == 256) {
    return (s + 256 - d) % 256;
  }
  return (d * (256 - alpha) + s * alpha) / 256;
}

uint32_t Pixel32(const BlendRoutineInfo& info, uint32_t d, uint32_t s, uint32_t alpha) {
  uint32_t out = 0;
  for (int i = 0; i < 4; ++i) {
    const uint32_t dc = Byte(d, i);
    const uint32_t sc = Byte(s, i);
    uint32_t r = 0;
    switch (info.op) {
      case BlendOp::kCopy:
        r = sc;
        break;
      case BlendOp::kAdd:
        r = std::min(dc + sc, 255u);
        break;
      case BlendOp::kSub:
        // MMX subtraction lacks the extra one: 10 minus 3 is 7 here, 6 in the plain routine.
        if (info.mmx) {
          r = dc > sc ? dc - sc : 0;
        } else {
          r = dc > sc ? dc - sc - 1 : 0;
        }
        break;
      case BlendOp::kAlpha:
        if (info.mmx) {
          r = MmxAlphaByte(dc, sc, alpha);
        } else {
          // The plain routine clears the top byte whatever alpha is; the MMX one blends it too.
          r = i == 3 ? 0 : (dc * (256 - alpha) + sc * alpha) / 256;
        }
        break;
    }
    out |= r << (8 * i);
  }
  return out;
}

// Assembles the pixel low byte first, so the address needs no alignment.
uint32_t Load(const unsigned char* at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) {
    v |= static_cast<uint32_t>(at[i]) << (8 * i);
  }
  return v;
}

void Store(unsigned char* at, int bytes, uint32_t v) {
  for (int i = 0; i < bytes; ++i) {
    at[i] = static_cast<unsigned char>(v >> (8 * i));
  }
}

}  // namespace

uint16_t Pixel555(uint32_t red, uint32_t green, uint32_t blue, uint32_t top) {
  return static_cast<uint16_t>(top << 15 | red << 10 | green << 5 | blue);
}

// Drops each component's low three bits and ignores the key's top byte: 0x00ff00ff and 0x00f807f8
// both become 0x7c1f. The top bit stays 0, so a source pixel with it set never matches.
uint16_t Key555(uint32_t colorKey) {
  return Pixel555(Byte(colorKey, 2) / 8, Byte(colorKey, 1) / 8, Byte(colorKey, 0) / 8);
}

uint32_t ReferencePixel(const BlendRoutineInfo& info, uint32_t d, uint32_t s, uint32_t alpha) {
  return info.bytesPerPixel == 2 ? Pixel16(info, d, s, alpha) : Pixel32(info, d, s, alpha);
}

bool ReferenceSkips(const BlendRoutineInfo& info, uint32_t s, uint32_t colorKey) {
  if (!info.keyed) {
    return false;
  }
  return info.bytesPerPixel == 2 ? s == Key555(colorKey) : s == colorKey;
}

void ReferenceBlit(const BlendRoutineInfo& info, BlitParams* p) {
  const int bpp = info.bytesPerPixel;
  const int32_t width = p->width;
  // Done before the loops, so an empty rectangle's record changes too; the walk uses the saved
  // width.
  if (info.mmx) {
    p->width = width * 4;
  }
  for (int32_t row = 0; row < p->height; ++row) {
    unsigned char* d = static_cast<unsigned char*>(p->dst) + ptrdiff_t{row} * p->dstStride;
    const unsigned char* s =
        static_cast<const unsigned char*>(p->src) + ptrdiff_t{row} * p->srcStride;
    for (int32_t n = 0; n < width; ++n) {
      // MMX rows run right to left. With overlapping rectangles the direction decides which source
      // pixels are already overwritten when read, so pixels must be loaded one at a time.
      const int32_t i = info.mmx ? width - 1 - n : n;
      const uint32_t source = Load(s + i * bpp, bpp);
      if (ReferenceSkips(info, source, p->colorKey)) {
        continue;
      }
      Store(d + i * bpp, bpp, ReferencePixel(info, Load(d + i * bpp, bpp), source, p->alpha));
    }
  }
}

}  // namespace testing
}  // namespace vorlandix
