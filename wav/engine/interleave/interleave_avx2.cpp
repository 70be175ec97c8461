// The AVX2 interleave kernels (-mavx2): twice the frames of a step of the 16-byte kernels. The
// unpack and shuffle instructions work within each 16-byte half, so each half carries frames
// of its own, and where the group is the whole frame the halves are put back in order.
#include <immintrin.h>

#include "wav/engine/interleave/interleave_sse.h"
#include "wav/engine/interleave/interleave_tiles.h"
#include "wav/engine/interleave/interleave_variants.h"

namespace vorlandix {
namespace interleave {
namespace {

inline __m256i Load32(const uint8_t* at) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}
inline void Store32(uint8_t* at, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), v);
}
inline __m128i Low(__m256i v) {
  return _mm256_castsi256_si128(v);
}
inline __m128i High(__m256i v) {
  return _mm256_extracti128_si256(v, 1);
}
// The low halves of a and b, and the high halves.
inline __m256i Lows(__m256i a, __m256i b) {
  return _mm256_permute2x128_si256(a, b, 0x20);
}
inline __m256i Highs(__m256i a, __m256i b) {
  return _mm256_permute2x128_si256(a, b, 0x31);
}

void Transpose4(__m256i& a, __m256i& b, __m256i& c, __m256i& d) {
  __m256i ab0 = _mm256_unpacklo_epi32(a, b);
  __m256i cd0 = _mm256_unpacklo_epi32(c, d);
  __m256i ab1 = _mm256_unpackhi_epi32(a, b);
  __m256i cd1 = _mm256_unpackhi_epi32(c, d);
  a = _mm256_unpacklo_epi64(ab0, cd0);
  b = _mm256_unpackhi_epi64(ab0, cd0);
  c = _mm256_unpacklo_epi64(ab1, cd1);
  d = _mm256_unpackhi_epi64(ab1, cd1);
}

struct Width2 {
  static constexpr uint32_t kWidth = 2;

  // Sixteen frames a step; vector k holds frames 2k, 2k+1 and, in its high half, 2k+8, 2k+9.
  static size_t Four(const uint8_t* const* s, size_t count, uint8_t* out, size_t stride) {
    size_t f = 0;
    for (; f + 16 <= count; f += 16) {
      __m256i a = Load32(s[0] + 2 * f), b = Load32(s[1] + 2 * f);
      __m256i c = Load32(s[2] + 2 * f), d = Load32(s[3] + 2 * f);
      __m256i ab0 = _mm256_unpacklo_epi16(a, b), ab1 = _mm256_unpackhi_epi16(a, b);
      __m256i cd0 = _mm256_unpacklo_epi16(c, d), cd1 = _mm256_unpackhi_epi16(c, d);
      __m256i x0 = _mm256_unpacklo_epi32(ab0, cd0), x1 = _mm256_unpackhi_epi32(ab0, cd0);
      __m256i x2 = _mm256_unpacklo_epi32(ab1, cd1), x3 = _mm256_unpackhi_epi32(ab1, cd1);
      uint8_t* at = out + f * stride;
      if (stride == 8) {
        Store32(at, Lows(x0, x1));
        Store32(at + 32, Lows(x2, x3));
        Store32(at + 64, Highs(x0, x1));
        Store32(at + 96, Highs(x2, x3));
        continue;
      }
      const __m256i x[4] = {x0, x1, x2, x3};
      for (size_t k = 0; k < 4; ++k) {
        StorePairOf8(at + 2 * k * stride, stride, Low(x[k]));
        StorePairOf8(at + (2 * k + 8) * stride, stride, High(x[k]));
      }
    }
    return f;
  }

  static size_t Two(const uint8_t* const* s, size_t count, uint8_t* out, size_t stride) {
    size_t f = 0;
    for (; f + 16 <= count; f += 16) {
      __m256i a = Load32(s[0] + 2 * f), b = Load32(s[1] + 2 * f);
      __m256i low = _mm256_unpacklo_epi16(a, b);   // frames 0-3, 8-11
      __m256i high = _mm256_unpackhi_epi16(a, b);  // frames 4-7, 12-15
      uint8_t* at = out + f * stride;
      if (stride == 4) {
        Store32(at, Lows(low, high));
        Store32(at + 32, Highs(low, high));
        continue;
      }
      StoreFourOf4(at, stride, Low(low));
      StoreFourOf4(at + 4 * stride, stride, Low(high));
      StoreFourOf4(at + 8 * stride, stride, High(low));
      StoreFourOf4(at + 12 * stride, stride, High(high));
    }
    return f;
  }
};

// Eight 3-byte units into the low three bytes of eight 32-bit lanes: units 4 to 7 (bytes 12 to
// 23) move to the high half first. A 32-byte load of 24 bytes reads 8 past them.
inline __m256i Widen3(const uint8_t* at) {
  const __m256i halves = _mm256_setr_epi32(0, 1, 2, 3, 3, 4, 5, 6);
  const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0,
                                          1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  return _mm256_shuffle_epi8(_mm256_permutevar8x32_epi32(Load32(at), halves), spread);
}

// Each half's four lanes' low three bytes into that half's low 12 bytes, zeros above.
inline __m256i Narrow3(__m256i v) {
  const __m256i gather = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0,
                                          1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  return _mm256_shuffle_epi8(v, gather);
}

struct Width3 {
  static constexpr uint32_t kWidth = 3;
  static constexpr size_t kReach = 11;  // 32 bytes read from the step's first unit

  // Eight frames a step; vector k holds frame k and, in its high half, frame k + 4.
  static size_t Four(const uint8_t* const* s, size_t count, uint8_t* out, size_t stride) {
    size_t f = 0;
    for (; f + kReach <= count; f += 8) {
      __m256i a = Widen3(s[0] + 3 * f), b = Widen3(s[1] + 3 * f);
      __m256i c = Widen3(s[2] + 3 * f), d = Widen3(s[3] + 3 * f);
      Transpose4(a, b, c, d);
      a = Narrow3(a);
      b = Narrow3(b);
      c = Narrow3(c);
      d = Narrow3(d);
      uint8_t* at = out + f * stride;
      StoreFourOf12(at, stride, Low(a), Low(b), Low(c), Low(d));
      StoreFourOf12(at + 4 * stride, stride, High(a), High(b), High(c), High(d));
    }
    return f;
  }

  // Vector low holds frames 0, 1 | 4, 5; high holds 2, 3 | 6, 7.
  static size_t Two(const uint8_t* const* s, size_t count, uint8_t* out, size_t stride) {
    size_t f = 0;
    for (; f + kReach <= count; f += 8) {
      __m256i a = Widen3(s[0] + 3 * f), b = Widen3(s[1] + 3 * f);
      __m256i low = Narrow3(_mm256_unpacklo_epi32(a, b));
      __m256i high = Narrow3(_mm256_unpackhi_epi32(a, b));
      uint8_t* at = out + f * stride;
      StoreFourOf6(at, stride, Low(low), Low(high));
      StoreFourOf6(at + 4 * stride, stride, High(low), High(high));
    }
    return f;
  }
};

struct Width4 {
  static constexpr uint32_t kWidth = 4;

  // Eight frames a step; vector k holds frame k and, in its high half, frame k + 4.
  static size_t Four(const uint8_t* const* s, size_t count, uint8_t* out, size_t stride) {
    size_t f = 0;
    for (; f + 8 <= count; f += 8) {
      __m256i a = Load32(s[0] + 4 * f), b = Load32(s[1] + 4 * f);
      __m256i c = Load32(s[2] + 4 * f), d = Load32(s[3] + 4 * f);
      Transpose4(a, b, c, d);
      uint8_t* at = out + f * stride;
      if (stride == 16) {
        Store32(at, Lows(a, b));
        Store32(at + 32, Lows(c, d));
        Store32(at + 64, Highs(a, b));
        Store32(at + 96, Highs(c, d));
        continue;
      }
      const __m256i x[4] = {a, b, c, d};
      for (size_t k = 0; k < 4; ++k) {
        Store16(at + k * stride, Low(x[k]));
        Store16(at + (k + 4) * stride, High(x[k]));
      }
    }
    return f;
  }

  // Vector low holds frames 0, 1 | 4, 5; high holds 2, 3 | 6, 7.
  static size_t Two(const uint8_t* const* s, size_t count, uint8_t* out, size_t stride) {
    size_t f = 0;
    for (; f + 8 <= count; f += 8) {
      __m256i a = Load32(s[0] + 4 * f), b = Load32(s[1] + 4 * f);
      __m256i low = _mm256_unpacklo_epi32(a, b), high = _mm256_unpackhi_epi32(a, b);
      uint8_t* at = out + f * stride;
      if (stride == 8) {
        Store32(at, Lows(low, high));
        Store32(at + 32, Highs(low, high));
        continue;
      }
      StorePairOf8(at, stride, Low(low));
      StorePairOf8(at + 2 * stride, stride, Low(high));
      StorePairOf8(at + 4 * stride, stride, High(low));
      StorePairOf8(at + 6 * stride, stride, High(high));
    }
    return f;
  }
};

}  // namespace

const VariantSet kAvx2Variants = {
    {InterleaveTiles<Width2>, InterleaveTiles<Width3>, InterleaveTiles<Width4>}};

}  // namespace interleave
}  // namespace vorlandix
