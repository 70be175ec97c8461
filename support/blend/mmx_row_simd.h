// The MMX-row routines of the 64-bit build, in SSE2 (which every 64-bit processor has) with
// results identical to the MMX ones: the same byte operations, four pixels per register.
#include <emmintrin.h>

#include <cstdint>

#include "support/blend/blend.h"
#include "support/blend/mmx_rows.h"
#include "support/blend/pixel_rows.h"

namespace vorlandix {
namespace {

constexpr int32_t kVectorBytes = 16;
constexpr int32_t kBlockBytes = 64;

inline __m128i LoadOne(const unsigned char* at) {
  return _mm_loadu_si32(at);
}
inline void StoreOne(unsigned char* at, __m128i v) {
  _mm_storeu_si32(at, v);
}
inline __m128i LoadFour(const unsigned char* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}
inline void StoreFour(unsigned char* at, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(at), v);
}

// The keyed form keeps the destination lanes whose source equals the key.
template <bool kKeyed, typename Op>
inline __m128i Combine(__m128i d, __m128i s, __m128i key, Op op) {
  const __m128i result = op(d, s);
  if (!kKeyed) {
    return result;
  }
  const __m128i keep = _mm_cmpeq_epi32(s, key);
  return _mm_or_si128(_mm_and_si128(keep, d), _mm_andnot_si128(keep, result));
}

// A row whose order of walking cannot show in its result (see RowsIndependent) goes forward,
// 64 bytes at a time, as the prefetchers like best. A row whose source overlaps its
// destination in part goes pixel by pixel from its end, exactly as the MMX walk does.
template <bool kKeyed, typename Op>
void WalkRows(BlitParams* p, Op op) {
  const __m128i key = _mm_set1_epi32(static_cast<int32_t>(p->colorKey));
  blend::ForEachMmxRow(p, [key, op](unsigned char* d, const unsigned char* s, int32_t rowBytes) {
    if (!blend::RowsIndependent(d, s, static_cast<size_t>(rowBytes))) {
      for (int32_t at = rowBytes - 4; at >= 0; at -= 4) {
        StoreOne(d + at, Combine<kKeyed>(LoadOne(d + at), LoadOne(s + at), key, op));
      }
      return;
    }
    int32_t at = 0;
    for (; at + kBlockBytes <= rowBytes; at += kBlockBytes) {
      __m128i v[kBlockBytes / kVectorBytes];
      for (int32_t i = 0; i < kBlockBytes / kVectorBytes; ++i) {
        const int32_t x = at + i * kVectorBytes;
        v[i] = Combine<kKeyed>(LoadFour(d + x), LoadFour(s + x), key, op);
      }
      for (int32_t i = 0; i < kBlockBytes / kVectorBytes; ++i) {
        StoreFour(d + at + i * kVectorBytes, v[i]);
      }
    }
    for (; at < rowBytes; at += 4) {
      StoreOne(d + at, Combine<kKeyed>(LoadOne(d + at), LoadOne(s + at), key, op));
    }
  });
}

struct AddBytes {
  __m128i operator()(__m128i d, __m128i s) const { return _mm_adds_epu8(d, s); }
};
struct SubBytes {
  __m128i operator()(__m128i d, __m128i s) const { return _mm_subs_epu8(d, s); }
};

// As the MMX blend: 16-bit lanes, low halves of the products, wrap-around sum, shift by 8,
// unsigned saturating pack; the destination weight is 0 - alpha byte by byte.
struct AlphaBytes {
  __m128i srcWeight;
  __m128i dstWeight;
  explicit AlphaBytes(uint32_t alpha)
      : srcWeight(_mm_set1_epi16(static_cast<int16_t>(alpha & 0xffff))),
        dstWeight(_mm_sub_epi8(_mm_setzero_si128(), srcWeight)) {}
  __m128i Blend(__m128i d16, __m128i s16) const {
    const __m128i sum =
        _mm_add_epi16(_mm_mullo_epi16(d16, dstWeight), _mm_mullo_epi16(s16, srcWeight));
    return _mm_srli_epi16(sum, 8);
  }
  __m128i operator()(__m128i d, __m128i s) const {
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = Blend(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero));
    const __m128i high = Blend(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(s, zero));
    return _mm_packus_epi16(low, high);
  }
};

}  // namespace

void Blit32AlphaMmx(BlitParams* p) {
  WalkRows<false>(p, AlphaBytes(p->alpha));
}
void Blit32AlphaKeyedMmx(BlitParams* p) {
  WalkRows<true>(p, AlphaBytes(p->alpha));
}
void Blit32AddMmx(BlitParams* p) {
  WalkRows<false>(p, AddBytes{});
}
void Blit32AddKeyedMmx(BlitParams* p) {
  WalkRows<true>(p, AddBytes{});
}
void Blit32SubMmx(BlitParams* p) {
  WalkRows<false>(p, SubBytes{});
}
void Blit32SubKeyedMmx(BlitParams* p) {
  WalkRows<true>(p, SubBytes{});
}

}  // namespace vorlandix
