// The MMX row in MMX, compiled alone with -mmmx in the 32-bit build (64-bit processors all have
// MMX): one pixel per 64-bit register, each row walked from its last pixel, the MMX state
// emptied before returning so that floating-point code may follow.
#include <mmintrin.h>

#include <cstdint>

#include "support/blend/blend.h"
#include "support/blend/blend_variants.h"
#include "support/blend/mmx_rows.h"
#include "support/blend/pixel_rows.h"

namespace vorlandix {
namespace blend {
namespace {

template <bool kKeyed, typename Op>
void WalkBackward(BlitParams* p, Op op) {
  const uint32_t key = p->colorKey;
  ForEachMmxRow(p, [key, op](unsigned char* d, const unsigned char* s, int32_t rowBytes) {
    for (int32_t at = rowBytes - 4; at >= 0; at -= 4) {
      const uint32_t source = LoadPixel<uint32_t>(s + at);
      if (kKeyed && source == key) {
        continue;
      }
      const __m64 result = op(_mm_cvtsi32_si64(LoadPixel<int32_t>(d + at)),
                              _mm_cvtsi32_si64(static_cast<int32_t>(source)));
      StorePixel<int32_t>(d + at, _mm_cvtsi64_si32(result));
    }
  });
  _mm_empty();
}

struct AddBytes {
  __m64 operator()(__m64 d, __m64 s) const { return _mm_adds_pu8(d, s); }
};
struct SubBytes {
  __m64 operator()(__m64 d, __m64 s) const { return _mm_subs_pu8(d, s); }
};

// Each byte widened to a 16-bit lane, weighted, summed with wrap-around, shifted down by 8
// and packed back with unsigned saturation. The destination weight is 0 - alpha byte by byte:
// 256 - alpha for alpha 1 to 255, 0 at alpha 0 and 0xff00 at 256.
struct AlphaBytes {
  __m64 srcWeight;
  __m64 dstWeight;
  explicit AlphaBytes(uint32_t alpha)
      : srcWeight(_mm_set1_pi16(static_cast<int16_t>(alpha & 0xffff))),
        dstWeight(_mm_sub_pi8(_mm_setzero_si64(), srcWeight)) {}
  __m64 operator()(__m64 d, __m64 s) const {
    const __m64 zero = _mm_setzero_si64();
    const __m64 sum = _mm_add_pi16(_mm_mullo_pi16(_mm_unpacklo_pi8(d, zero), dstWeight),
                                   _mm_mullo_pi16(_mm_unpacklo_pi8(s, zero), srcWeight));
    return _mm_packs_pu16(_mm_srli_pi16(sum, 8), zero);
  }
};

void AlphaMmx(BlitParams* p) {
  WalkBackward<false>(p, AlphaBytes(p->alpha));
}
void AlphaKeyedMmx(BlitParams* p) {
  WalkBackward<true>(p, AlphaBytes(p->alpha));
}
void AddMmx(BlitParams* p) {
  WalkBackward<false>(p, AddBytes{});
}
void AddKeyedMmx(BlitParams* p) {
  WalkBackward<true>(p, AddBytes{});
}
void SubMmx(BlitParams* p) {
  WalkBackward<false>(p, SubBytes{});
}
void SubKeyedMmx(BlitParams* p) {
  WalkBackward<true>(p, SubBytes{});
}

constexpr SlotRoutine kMmxRow[] = {{kAlpha32Mmx, AlphaMmx}, {kAlphaKeyed32Mmx, AlphaKeyedMmx},
                                   {kAdd32Mmx, AddMmx},     {kAddKeyed32Mmx, AddKeyedMmx},
                                   {kSub32Mmx, SubMmx},     {kSubKeyed32Mmx, SubKeyedMmx}};

}  // namespace

constexpr VariantSet kMmxRowMmxVariants = MakeVariantSet(kMmxRow);

}  // namespace blend
}  // namespace vorlandix
