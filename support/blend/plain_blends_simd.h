#pragma once
// The twelve plain blends (alpha, add, subtract of both depths, each also keyed) in vectors,
// for any vector operations V (simd_sse2.h, simd_avx2.h, simd_avx512.h), with the results of
// the plain routines to the bit:
//   - 32-bit add is the saturating byte addition; 32-bit subtract, d - s - 1 where d > s and 0
//     elsewhere, is the saturating byte subtraction followed by a saturating subtraction of 1;
//     32-bit alpha works in 16-bit lanes, whose products and sums stay below 65536, and clears
//     the top byte.
//   - 16-bit add and subtract are the field sums of pixel_ops16.h in 16-bit lanes (every
//     intermediate value fits 16 bits); 16-bit alpha weighs red with blue in 32-bit lanes
//     and green with the top bit in 16-bit lanes.
// A row whose source overlaps its destination in part, and the pixels after a row's last whole
// vector, go pixel by pixel with the plain operations, first to last. Each file that includes
// this compiles it for its own target (internal linkage, see pixel_rows.h).
#include <cstddef>
#include <cstdint>

#include "support/blend/blend.h"
#include "support/blend/blend_variants.h"
#include "support/blend/pixel_ops16.h"
#include "support/blend/pixel_ops32.h"
#include "support/blend/pixel_rows.h"
#include "support/blend/weighed_bytes_simd.h"

namespace vorlandix {
namespace blend {
namespace {

template <typename V>
struct PlainBlends {
  using Vec = typename V::Vec;

  // Destination pixel i becomes lanes(d, s), or one(d, s) pixel by pixel (see above); a keyed
  // walk leaves the pixels whose source equals the key. Rows that form one block in both
  // rectangles are walked as one row: each pixel reads only its own two pixels.
  template <typename Pixel, bool kKeyed, typename Lanes, typename One>
  static void Walk(const BlitParams& p, Pixel key, Lanes lanes, One one) {
    const Vec keys = sizeof(Pixel) == 2 ? V::Splat16(static_cast<uint16_t>(key)) : V::Splat32(key);
    ForEachRowBlock<Pixel>(p, [=](unsigned char* d, const unsigned char* s, size_t rowBytes) {
      size_t at = 0;
      if (RowsIndependent(d, s, rowBytes)) {
        for (; at + V::kBytes <= rowBytes; at += V::kBytes) {
          const Vec dv = V::Load(d + at);
          const Vec sv = V::Load(s + at);
          const Vec result = lanes(dv, sv);
          V::Store(d + at, kKeyed ? V::Select(V::Equal(Pixel{}, sv, keys), dv, result) : result);
        }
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

  // Field sums as AddFields of pixel_ops16.h: the sum of two colours without carries between
  // fields, and in `carried` all five bits of every field whose sum passed 31.
  static Vec FieldSum(Vec c, Vec e, Vec* carried) {
    const Vec lows = V::Splat16(0x3def);
    const Vec tops = V::Splat16(0x4210);
    const Vec low = V::Add16(V::And(c, lows), V::And(e, lows));
    const Vec differ = V::Xor(c, e);
    const Vec carries = V::And(V::Or(V::And(c, e), V::And(differ, low)), tops);
    *carried = V::Sub16(V::template ShiftUp16<1>(carries), V::template ShiftDown16<4>(carries));
    return V::Xor(low, V::And(differ, tops));
  }
  struct Add16Lanes {
    Vec operator()(Vec d, Vec s) const {
      const Vec colour = V::Splat16(0x7fff);
      Vec carried;
      const Vec sum = FieldSum(V::And(d, colour), V::And(s, colour), &carried);
      return V::Or(V::Or(sum, carried), V::AndNot(colour, V::Xor(d, s)));
    }
  };
  struct Sub16Lanes {
    Vec operator()(Vec d, Vec s) const {
      const Vec colour = V::Splat16(0x7fff);
      Vec carried;
      const Vec sum = FieldSum(V::And(d, colour), V::AndNot(s, colour), &carried);
      return V::And(sum, carried);
    }
  };
  struct Alpha16Lanes {
    Vec srcWeight;
    Vec dstWeight;
    Vec pairWeights;  // 32 - a in the low 16 bits of each 32-bit lane, a in the high ones
    explicit Alpha16Lanes(uint32_t alpha)
        : srcWeight(V::Splat16(static_cast<uint16_t>(alpha >> 3))),
          dstWeight(V::Splat16(static_cast<uint16_t>(32 - (alpha >> 3)))),
          pairWeights(V::Splat32(((alpha >> 3) << 16) | (32 - (alpha >> 3)))) {}
    // Red and blue weighed in one product, as the plain routine does: each pixel's two fields
    // next to its source's, in a 32-bit lane, weighed and summed in one multiply-add (the sum
    // stays below 2^20), shifted down by 5 and narrowed back (at most 0x7fff, so no
    // saturation).
    Vec RedAndBlue(Vec d, Vec s) const {
      const Vec fields = V::Splat16(0x7c1f);
      const Vec df = V::And(d, fields);
      const Vec sf = V::And(s, fields);
      const Vec low = V::MulAddPairs16(V::InterleaveLow16(df, sf), pairWeights);
      const Vec high = V::MulAddPairs16(V::InterleaveHigh16(df, sf), pairWeights);
      return V::And(
          V::NarrowSigned32(V::template ShiftDown32<5>(low), V::template ShiftDown32<5>(high)),
          fields);
    }
    // Green and the top bit share a lane once shifted down by 5: weighed green needs 10 bits,
    // the weighed top bit lands at bit 10 and reaches at most bit 15, and both results come out
    // in their own places of the sum.
    Vec GreenAndTop(Vec d, Vec s) const {
      const Vec fields = V::Splat16(0x83e0);
      const Vec df = V::template ShiftDown16<5>(V::And(d, fields));
      const Vec sf = V::template ShiftDown16<5>(V::And(s, fields));
      return V::And(V::Add16(V::MulLow16(df, dstWeight), V::MulLow16(sf, srcWeight)), fields);
    }
    Vec operator()(Vec d, Vec s) const { return V::Or(RedAndBlue(d, s), GreenAndTop(d, s)); }
  };

  static void Alpha16(BlitParams* p) {
    Walk<uint16_t, false>(*p, 0, Alpha16Lanes(p->alpha), blend::Alpha16(p->alpha));
  }
  static void AlphaKeyed16(BlitParams* p) {
    Walk<uint16_t, true>(*p, Key16(p->colorKey), Alpha16Lanes(p->alpha), blend::Alpha16(p->alpha));
  }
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
