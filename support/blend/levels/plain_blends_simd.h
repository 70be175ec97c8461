#pragma once
// The twelve plain blends (alpha, add, subtract of both depths, each also keyed) in vectors,
// for any vector operations V (simd_sse2.h, simd_avx2.h, simd_avx512.h), with the results of
// the plain routines to the bit:
//   - 32-bit add is the saturating byte addition; 32-bit subtract, d - s - 1 where d > s and 0
//     elsewhere, is the saturating byte subtraction followed by a saturating subtraction of 1;
//     32-bit alpha works in 16-bit lanes, whose products and sums stay below 65536, and clears
//     the top byte.
//   - 16-bit add and subtract clamp red with blue in bytes and green (with the top bit) in
//     16-bit lanes by saturating and minimum operations (see Add16Lanes); 16-bit alpha weighs
//     red with blue and green with the top bit in the high halves of 16-bit products.
// A row whose source overlaps its destination in part, and the pixels after a row's last whole
// vector, go pixel by pixel with the plain operations, first to last. Each file that includes
// this compiles it for its own target (internal linkage, see pixel_rows.h).
#include <cstddef>
#include <cstdint>

#include "support/blend/blend.h"
#include "support/blend/blend_variants.h"
#include "support/blend/levels/weighed_bytes_simd.h"
#include "support/blend/pixel_ops16.h"
#include "support/blend/pixel_ops32.h"
#include "support/blend/pixel_rows.h"

namespace vorlandix {
namespace blend {
namespace {

template <typename V>
struct PlainBlends {
  using Vec = typename V::Vec;

  // The whole vectors of a row from its first pixel: destination vector i becomes lanes(d, s),
  // or stays where kKeyed and a source pixel equals the key. Four at a time, so that the loop's
  // own steps weigh little. The operations and keys come by value: as locals they stay in
  // registers, where the stores through d could not change them. Returns the bytes done.
  template <typename Pixel, bool kKeyed, typename Lanes>
  static size_t Vectors(unsigned char* d, const unsigned char* s, size_t rowBytes, Lanes lanes,
                        Vec keys) {
    const auto step = [&](size_t at) {
      const Vec dv = V::Load(d + at);
      const Vec sv = V::Load(s + at);
      const Vec result = lanes(dv, sv);
      V::Store(d + at, kKeyed ? V::Select(V::Equal(Pixel{}, sv, keys), dv, result) : result);
    };
    size_t at = 0;
    for (; at + 4 * V::kBytes <= rowBytes; at += 4 * V::kBytes) {
      step(at);
      step(at + V::kBytes);
      step(at + 2 * V::kBytes);
      step(at + 3 * V::kBytes);
    }
    for (; at + V::kBytes <= rowBytes; at += V::kBytes) {
      step(at);
    }
    return at;
  }

  // Destination pixel i becomes lanes(d, s), or one(d, s) pixel by pixel (see above); a keyed
  // walk leaves the pixels whose source equals the key. Rows that form one block in both
  // rectangles are walked as one row: each pixel reads only its own two pixels.
  template <typename Pixel, bool kKeyed, typename Lanes, typename One>
  static void Walk(const BlitParams& p, Pixel key, Lanes lanes, One one) {
    const Vec keys = sizeof(Pixel) == 2 ? V::Splat16(static_cast<uint16_t>(key)) : V::Splat32(key);
    ForEachRowBlock<Pixel>(p, [=](unsigned char* d, const unsigned char* s, size_t rowBytes) {
      size_t at = 0;
      if (RowsIndependent(d, s, rowBytes)) {
        at = Vectors<Pixel, kKeyed>(d, s, rowBytes, lanes, keys);
      }
      for (; at < rowBytes; at += sizeof(Pixel)) {
        const Pixel source = LoadPixel<Pixel>(s + at);
        if (!kKeyed || source != key) {
          StorePixel<Pixel>(d + at, one(LoadPixel<Pixel>(d + at), source));
        }
      }
    });
  }

  struct Add32Lanes {
    Vec operator()(Vec d, Vec s) const { return V::AddSaturated(d, s); }
  };
  struct Sub32Lanes {
    Vec operator()(Vec d, Vec s) const {
      return V::SubSaturated(V::SubSaturated(d, s), V::Splat32(0x01010101));
    }
  };
  // No product or sum passes 65535 here (the weights add up to 256), so the weighed bytes
  // are exact: the even results (blue, red) and green come out in their places, and the top
  // byte is dropped.
  struct Alpha32Lanes {
    Vec srcWeight;
    Vec dstWeight;
    explicit Alpha32Lanes(uint32_t alpha)
        : srcWeight(V::Splat16(static_cast<uint16_t>(alpha))),
          dstWeight(V::Splat16(static_cast<uint16_t>(256 - alpha))) {}
    Vec operator()(Vec d, Vec s) const {
      const WeighedBytes<V> w(d, s, dstWeight, srcWeight);
      return V::Or(w.even, V::And(w.odd, V::Splat32(0x0000ff00)));
    }
  };

  // The 16-bit pixel as two halves whose fields lie apart: red with blue (0x7c1f: blue is the
  // low byte's bits 0-4, red the high byte's bits 2-6, so that a sum or difference of either
  // stays within its byte) and green with the top bit (0x83e0). Each half is worked on with
  // saturating or minimum operations that clamp its fields where the plain routine does.
  //
  // Add: the sum of the red-blue halves is at most 62 in each byte and the byte minimum with
  // 31 (blue) and 31 << 2 (red) clamps it. The sum of the green-top halves is the whole sum
  // less that one, 16 bits wide: green's sum in bits 5-10, the top bits' exclusive or in bit 15
  // (their carry falls off). Green is clamped to 31 << 5 by a signed minimum where the top bit
  // is 0 (the lane is then positive) and by an unsigned minimum with the top bit and 31 << 5
  // where it is 1 (the signed minimum left that lane alone, being negative).
  struct Add16Lanes {
    Vec operator()(Vec d, Vec s) const {
      const Vec redBlue = V::Splat16(0x7c1f);
      const Vec redBlueSum = V::Add16(V::And(d, redBlue), V::And(s, redBlue));
      const Vec greenTopSum = V::Sub16(V::Add16(d, s), redBlueSum);
      const Vec greenTop =
          V::MinUnsigned16(V::MinSigned16(greenTopSum, V::Splat16(0x03e0)), V::Splat16(0x83e0));
      return V::Or(V::MinBytes(redBlueSum, redBlue), greenTop);
    }
  };
  // Subtract: d - s - 1 where d > s, else 0, is the saturating difference of d and s + 1. For
  // red and blue in bytes (s + 1 adds 1 << 2 to red's byte and 1 to blue's, neither carrying
  // out of its byte), for green in 16-bit lanes without the top bit, which comes out 0.
  struct Sub16Lanes {
    Vec operator()(Vec d, Vec s) const {
      const Vec redBlue = V::Splat16(0x7c1f);
      const Vec green = V::Splat16(0x03e0);
      const Vec rb =
          V::SubSaturated(V::And(d, redBlue), V::Add16(V::And(s, redBlue), V::Splat16(0x0401)));
      const Vec g =
          V::SubSaturated16(V::And(d, green), V::Add16(V::And(s, green), V::Splat16(0x0020)));
      return V::Or(rb, g);
    }
  };
  // For alpha from 8 to 255 (a from 1 to 31), kHigh from 128 (a from 16) on; below 8 nothing
  // changes and at 256 the source is copied (see Alpha16Walk). Every product is one whose high
  // half is exact, so both field pairs stay in 16-bit lanes.
  template <bool kHigh>
  struct Alpha16Lanes {
    Vec srcScaled;  // a << 11 and (32 - a) << 11: below 65536 for a from 1 to 31
    Vec dstScaled;
    explicit Alpha16Lanes(uint32_t alpha)
        : srcScaled(V::Splat16(static_cast<uint16_t>((alpha >> 3) << 11))),
          dstScaled(V::Splat16(static_cast<uint16_t>((32 - (alpha >> 3)) << 11))) {}
    // Red and blue (x = red * 1024 + blue) as d + floor((s - d) * a / 32), the pair at once:
    // red's part of the difference is a multiple of 1024 and passes the division whole, so the
    // sum is red's weighed sum times 32 (its result in bits 10-14) plus blue's result (bits
    // 0-4), the plain routine's rb. The difference fits a signed lane, and the high half of its
    // product by a << 11 is that floor of it divided by 32; from a = 16 on, a << 11 reads as
    // a * 2048 - 65536, whose product's high half is the floor less the difference, so the sum
    // starts from s instead of d.
    Vec RedAndBlue(Vec d, Vec s) const {
      const Vec fields = V::Splat16(0x7c1f);
      const Vec df = V::And(d, fields);
      const Vec sf = V::And(s, fields);
      return V::Add16(kHigh ? sf : df, V::MulHighSigned16(V::Sub16(sf, df), srcScaled));
    }
    // Green and the top bit, x = top * 32768 + green * 32 in a 16-bit lane: the high half of
    // x * (w << 11) is x * w / 32 = top * w * 1024 + green * w exactly (x is a multiple of 32),
    // so the two weighed pixels sum to the weighed green in bits 0-9 and the weighed top bit
    // from bit 10 (at most 32768), and their results (the sums divided by 32) stand in bits 5-9
    // and 15, where the pixel holds them.
    Vec GreenAndTop(Vec d, Vec s) const {
      const Vec fields = V::Splat16(0x83e0);
      return V::Add16(V::MulHigh16(V::And(d, fields), dstScaled),
                      V::MulHigh16(V::And(s, fields), srcScaled));
    }
    Vec operator()(Vec d, Vec s) const {
      return V::BitSelect(V::Splat16(0x7c1f), RedAndBlue(d, s), GreenAndTop(d, s));
    }
  };
  struct SourceLanes {
    Vec operator()(Vec, Vec s) const { return s; }
  };

  // Alpha below 8 weighs the destination by 32 and keeps it; 256 weighs the source by 32.
  template <bool kKeyed>
  static void Alpha16Walk(const BlitParams& p, uint16_t key) {
    const uint32_t a = p.alpha >> 3;
    if (a == 0) {
      return;
    }
    if (a == 32) {
      Walk<uint16_t, kKeyed>(p, key, SourceLanes{}, blend::Alpha16(p.alpha));
    } else if (a >= 16) {
      Walk<uint16_t, kKeyed>(p, key, Alpha16Lanes<true>(p.alpha), blend::Alpha16(p.alpha));
    } else {
      Walk<uint16_t, kKeyed>(p, key, Alpha16Lanes<false>(p.alpha), blend::Alpha16(p.alpha));
    }
  }

  static void Alpha16(BlitParams* p) { Alpha16Walk<false>(*p, 0); }
  static void AlphaKeyed16(BlitParams* p) { Alpha16Walk<true>(*p, Key16(p->colorKey)); }
  static void Add16(BlitParams* p) { Walk<uint16_t, false>(*p, 0, Add16Lanes{}, blend::Add16{}); }
  static void AddKeyed16(BlitParams* p) {
    Walk<uint16_t, true>(*p, Key16(p->colorKey), Add16Lanes{}, blend::Add16{});
  }
  static void Sub16(BlitParams* p) { Walk<uint16_t, false>(*p, 0, Sub16Lanes{}, blend::Sub16{}); }
  static void SubKeyed16(BlitParams* p) {
    Walk<uint16_t, true>(*p, Key16(p->colorKey), Sub16Lanes{}, blend::Sub16{});
  }
  static void Alpha32(BlitParams* p) {
    Walk<uint32_t, false>(*p, 0, Alpha32Lanes(p->alpha), blend::Alpha32(p->alpha));
  }
  static void AlphaKeyed32(BlitParams* p) {
    Walk<uint32_t, true>(*p, p->colorKey, Alpha32Lanes(p->alpha), blend::Alpha32(p->alpha));
  }
  static void Add32(BlitParams* p) { Walk<uint32_t, false>(*p, 0, Add32Lanes{}, blend::Add32{}); }
  static void AddKeyed32(BlitParams* p) {
    Walk<uint32_t, true>(*p, p->colorKey, Add32Lanes{}, blend::Add32{});
  }
  static void Sub32(BlitParams* p) { Walk<uint32_t, false>(*p, 0, Sub32Lanes{}, blend::Sub32{}); }
  static void SubKeyed32(BlitParams* p) {
    Walk<uint32_t, true>(*p, p->colorKey, Sub32Lanes{}, blend::Sub32{});
  }
};

template <typename V>
constexpr VariantSet PlainBlendRoutines() {
  using B = PlainBlends<V>;
  const SlotRoutine pairs[] = {{kAlpha16, B::Alpha16}, {kAlphaKeyed16, B::AlphaKeyed16},
                               {kAdd16, B::Add16},     {kAddKeyed16, B::AddKeyed16},
                               {kSub16, B::Sub16},     {kSubKeyed16, B::SubKeyed16},
                               {kAlpha32, B::Alpha32}, {kAlphaKeyed32, B::AlphaKeyed32},
                               {kAdd32, B::Add32},     {kAddKeyed32, B::AddKeyed32},
                               {kSub32, B::Sub32},     {kSubKeyed32, B::SubKeyed32}};
  return MakeVariantSet(pairs);
}

}  // namespace
}  // namespace blend
}  // namespace vorlandix
