#pragma once
// The 16-byte steps the SSE2, SSSE3 and AVX2 interleave kernels share: a 4x4 transpose of
// 32-bit lanes and stores of exactly the bytes of a frame's part, so that no store reaches a
// byte another part owns. Include only from a variant's file (internal linkage).
#include <emmintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vorlandix {
namespace interleave {
namespace {

inline __m128i Load16(const uint8_t* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}
inline void Store16(uint8_t* at, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(at), v);
}

// The first kBytes bytes of v.
template <size_t kBytes>
inline void StoreLow(uint8_t* at, __m128i v) {
  alignas(16) uint8_t bytes[16];
  _mm_store_si128(reinterpret_cast<__m128i*>(bytes), v);
  std::memcpy(at, bytes, kBytes);
}

// Rows a, b, c, d of 32-bit lanes become columns: a holds lane 0 of each, b lane 1, and so on.
inline void Transpose4(__m128i& a, __m128i& b, __m128i& c, __m128i& d) {
  __m128i ab0 = _mm_unpacklo_epi32(a, b);  // a0 b0 a1 b1
  __m128i cd0 = _mm_unpacklo_epi32(c, d);
  __m128i ab1 = _mm_unpackhi_epi32(a, b);  // a2 b2 a3 b3
  __m128i cd1 = _mm_unpackhi_epi32(c, d);
  a = _mm_unpacklo_epi64(ab0, cd0);
  b = _mm_unpackhi_epi64(ab0, cd0);
  c = _mm_unpacklo_epi64(ab1, cd1);
  d = _mm_unpackhi_epi64(ab1, cd1);
}

// Two 8-byte parts of frames in one vector, at frame 0 and frame 1.
inline void StorePairOf8(uint8_t* out, size_t stride, __m128i v) {
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), v);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out + stride), _mm_srli_si128(v, 8));
}

// Four 4-byte parts of frames in one vector, at frames 0 to 3.
inline void StoreFourOf4(uint8_t* out, size_t stride, __m128i v) {
  StoreLow<4>(out, v);
  StoreLow<4>(out + stride, _mm_srli_si128(v, 4));
  StoreLow<4>(out + 2 * stride, _mm_srli_si128(v, 8));
  StoreLow<4>(out + 3 * stride, _mm_srli_si128(v, 12));
}

// Four 12-byte parts (in the low 12 bytes of p0 to p3, zeros above), at frames 0 to 3; where
// they are whole frames, three 16-byte stores.
inline void StoreFourOf12(uint8_t* out, size_t stride, __m128i p0, __m128i p1, __m128i p2,
                          __m128i p3) {
  if (stride == 12) {
    Store16(out, _mm_or_si128(p0, _mm_slli_si128(p1, 12)));
    Store16(out + 16, _mm_or_si128(_mm_srli_si128(p1, 4), _mm_slli_si128(p2, 8)));
    Store16(out + 32, _mm_or_si128(_mm_srli_si128(p2, 8), _mm_slli_si128(p3, 4)));
    return;
  }
  StoreLow<12>(out, p0);
  StoreLow<12>(out + stride, p1);
  StoreLow<12>(out + 2 * stride, p2);
  StoreLow<12>(out + 3 * stride, p3);
}

// Two pairs of 6-byte parts (each pair in the low 12 bytes of its vector, zeros above), at
// frames 0 to 3; where they are whole frames, a 16-byte and an 8-byte store.
inline void StoreFourOf6(uint8_t* out, size_t stride, __m128i pair0, __m128i pair1) {
  if (stride == 6) {
    Store16(out, _mm_or_si128(pair0, _mm_slli_si128(pair1, 12)));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 16), _mm_srli_si128(pair1, 4));
    return;
  }
  StoreLow<6>(out, pair0);
  StoreLow<6>(out + stride, _mm_srli_si128(pair0, 6));
  StoreLow<6>(out + 2 * stride, pair1);
  StoreLow<6>(out + 3 * stride, _mm_srli_si128(pair1, 6));
}

}  // namespace
}  // namespace interleave
}  // namespace vorlandix
