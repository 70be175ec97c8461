#pragma once
// The MMX row in wider vectors, for any vector operations V (simd_sse2.h, simd_avx2.h,
// simd_avx512.h), with results identical to the MMX code: the same byte operations, several
// pixels per register.
// Each file that includes this compiles it for its own target (internal linkage, see
// pixel_rows.h) and lists the result with MmxRowRoutines<V>().
#include <cstddef>
#include <cstdint>

#include "support/blend/blend.h"
#include "support/blend/blend_variants.h"
#include "support/blend/levels/weighed_bytes_simd.h"
#include "support/blend/mmx_rows.h"
#include "support/blend/pixel_rows.h"

namespace vorlandix {
namespace blend {
namespace {

template <typename V>
struct MmxRow {
  using Vec = typename V::Vec;
  static constexpr int32_t kVectorBytes = static_cast<int32_t>(V::kBytes);
  // Two vectors read before either is written: more would not fit the 32-bit build's eight
  // vector registers beside the weights and the key.
  static constexpr int32_t kVectors = 2;
  static constexpr int32_t kBlockBytes = kVectors * kVectorBytes;

  // The keyed form keeps the destination lanes whose source equals the key.
  template <bool kKeyed, typename Op>
  static Vec Combine(Vec d, Vec s, Vec key, Op op) {
    const Vec result = op(d, s);
    if (!kKeyed) {
      return result;
    }
    return V::Select(V::Equal(uint32_t{}, s, key), d, result);
  }

  // A row whose order of walking cannot show in its result (see RowsIndependent) goes
  // forward, a block of vectors at a time, as the prefetchers like best. A row whose source
  // overlaps its destination in part goes pixel by pixel from its end, exactly as the MMX
  // walk does.
  template <bool kKeyed, typename Op>
  static void Walk(BlitParams* p, Op op) {
    const Vec key = V::Splat32(p->colorKey);
    ForEachMmxRow(p, [key, op](unsigned char* d, const unsigned char* s, int32_t rowBytes) {
      if (!RowsIndependent(d, s, static_cast<size_t>(rowBytes))) {
        for (int32_t at = rowBytes - 4; at >= 0; at -= 4) {
          V::StoreOne(d + at, Combine<kKeyed>(V::LoadOne(d + at), V::LoadOne(s + at), key, op));
        }
        return;
      }
      int32_t at = 0;
      for (; at + kBlockBytes <= rowBytes; at += kBlockBytes) {
        Vec v[kVectors];
        for (int32_t i = 0; i < kVectors; ++i) {
          const int32_t x = at + i * kVectorBytes;
          v[i] = Combine<kKeyed>(V::Load(d + x), V::Load(s + x), key, op);
        }
        for (int32_t i = 0; i < kVectors; ++i) {
          V::Store(d + at + i * kVectorBytes, v[i]);
        }
      }
      for (; at + kVectorBytes <= rowBytes; at += kVectorBytes) {
        V::Store(d + at, Combine<kKeyed>(V::Load(d + at), V::Load(s + at), key, op));
      }
      for (; at < rowBytes; at += 4) {
        V::StoreOne(d + at, Combine<kKeyed>(V::LoadOne(d + at), V::LoadOne(s + at), key, op));
      }
    });
  }

  struct AddBytes {
    Vec operator()(Vec d, Vec s) const { return V::AddSaturated(d, s); }
  };
  struct SubBytes {
    Vec operator()(Vec d, Vec s) const { return V::SubSaturated(d, s); }
  };

  // As the MMX blend: 16-bit lanes, low halves of the products, wrap-around sum, shift by 8,
  // unsigned saturating pack; the destination weight is 0 - alpha byte by byte. A sum shifted
  // down by 8 is at most 255, so the pack never saturates and each byte is the high byte of
  // its sum, which is what the weighed bytes hold.
  struct AlphaBytes {
    Vec srcWeight;
    Vec dstWeight;
    explicit AlphaBytes(uint32_t alpha)
        : srcWeight(V::Splat16(static_cast<uint16_t>(alpha))),
          dstWeight(V::SubBytes(V::Zero(), srcWeight)) {}
    Vec operator()(Vec d, Vec s) const {
      const WeighedBytes<V> w(d, s, dstWeight, srcWeight);
      return V::Or(w.even, V::AndNot(V::Splat16(0x00ff), w.odd));
    }
  };

  static void Alpha(BlitParams* p) { Walk<false>(p, AlphaBytes(p->alpha)); }
  static void AlphaKeyed(BlitParams* p) { Walk<true>(p, AlphaBytes(p->alpha)); }
  static void Add(BlitParams* p) { Walk<false>(p, AddBytes{}); }
  static void AddKeyed(BlitParams* p) { Walk<true>(p, AddBytes{}); }
  static void Sub(BlitParams* p) { Walk<false>(p, SubBytes{}); }
  static void SubKeyed(BlitParams* p) { Walk<true>(p, SubBytes{}); }
};

template <typename V>
constexpr VariantSet MmxRowRoutines() {
  using Row = MmxRow<V>;
  const SlotRoutine pairs[] = {{kAlpha32Mmx, Row::Alpha}, {kAlphaKeyed32Mmx, Row::AlphaKeyed},
                               {kAdd32Mmx, Row::Add},     {kAddKeyed32Mmx, Row::AddKeyed},
                               {kSub32Mmx, Row::Sub},     {kSubKeyed32Mmx, Row::SubKeyed}};
  return MakeVariantSet(pairs);
}

}  // namespace
}  // namespace blend
}  // namespace vorlandix
