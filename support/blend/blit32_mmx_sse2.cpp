// The MMX-row routines of the 64-bit build, in SSE2 (which every 64-bit processor has) with
// results identical to the MMX ones: the same byte operations, four pixels per register, each
// row still walked from its last pixel.
#include <emmintrin.h>

#include <cstdint>

#include "support/blend/blend.h"
#include "support/blend/mmx_rows.h"

namespace vorlandix {
namespace {

constexpr int32_t kVectorBytes = 16;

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

// Pixel by pixel from the end, a source that starts 1 to 15 bytes after the destination reads
// pixels already rewritten; a vector would read them unwritten, so such rows go one pixel at a
// time. Every other overlap gives the same result either way.
template <bool kKeyed, typename Op>
void WalkBackward(BlitParams* p, Op op) {
  const __m128i key = _mm_set1_epi32(static_cast<int32_t>(p->colorKey));
  blend::ForEachMmxRow(p, [key, op](unsigned char* d, const unsigned char* s, int32_t rowBytes) {
    int32_t left = rowBytes;
    const uintptr_t ahead = reinterpret_cast<uintptr_t>(s) - reinterpret_cast<uintptr_t>(d);
    if (ahead == 0 || ahead >= kVectorBytes) {
      while (left >= kVectorBytes) {
        left -= kVectorBytes;
        StoreFour(d + left, Combine<kKeyed>(LoadFour(d + left), LoadFour(s + left), key, op));
      }
    }
    while (left > 0) {
      left -= 4;
      StoreOne(d + left, Combine<kKeyed>(LoadOne(d + left), LoadOne(s + left), key, op));
    }
  });
}

inline __m128i AddBytes(__m128i d, __m128i s) {
  return _mm_adds_epu8(d, s);
}
inline __m128i SubBytes(__m128i d, __m128i s) {
  return _mm_subs_epu8(d, s);
}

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
  WalkBackward<false>(p, AlphaBytes(p->alpha));
}
void Blit32AlphaKeyedMmx(BlitParams* p) {
  WalkBackward<true>(p, AlphaBytes(p->alpha));
}
void Blit32AddMmx(BlitParams* p) {
  WalkBackward<false>(p, AddBytes);
}
void Blit32AddKeyedMmx(BlitParams* p) {
  WalkBackward<true>(p, AddBytes);
}
void Blit32SubMmx(BlitParams* p) {
  WalkBackward<false>(p, SubBytes);
}
void Blit32SubKeyedMmx(BlitParams* p) {
  WalkBackward<true>(p, SubBytes);
}

}  // namespace vorlandix
