#pragma once
// The vector operations of the SSE2 files, 16 bytes at a time, for the row templates that the
// SSE2 and AVX2 files share. Include only from files compiled for SSE2; internal linkage (see
// pixel_rows.h).
#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

namespace vorlandix {
namespace blend {
namespace {

struct Sse2 {
  using Vec = __m128i;
  static constexpr size_t kBytes = 16;

  static Vec Load(const unsigned char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  }
  static void Store(unsigned char* at, Vec v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), v);
  }
  // One 32-bit pixel in the lowest lane, the other lanes 0.
  static Vec LoadOne(const unsigned char* at) { return _mm_loadu_si32(at); }
  static void StoreOne(unsigned char* at, Vec v) { _mm_storeu_si32(at, v); }

  static Vec Zero() { return _mm_setzero_si128(); }
  static Vec Splat16(uint16_t v) { return _mm_set1_epi16(static_cast<int16_t>(v)); }
  static Vec Splat32(uint32_t v) { return _mm_set1_epi32(static_cast<int32_t>(v)); }
  static Vec Equal(uint16_t, Vec a, Vec b) { return _mm_cmpeq_epi16(a, b); }
  static Vec Equal(uint32_t, Vec a, Vec b) { return _mm_cmpeq_epi32(a, b); }
  // `kept` where the mask is set, `other` elsewhere.
  static Vec Select(Vec mask, Vec kept, Vec other) {
    return _mm_or_si128(_mm_and_si128(mask, kept), _mm_andnot_si128(mask, other));
  }

  static Vec And(Vec a, Vec b) { return _mm_and_si128(a, b); }
  static Vec Or(Vec a, Vec b) { return _mm_or_si128(a, b); }
  static Vec Xor(Vec a, Vec b) { return _mm_xor_si128(a, b); }
  static Vec AndNot(Vec a, Vec b) { return _mm_andnot_si128(a, b); }  // ~a & b
  // The bits of a where mask is set, those of b elsewhere.
  static Vec BitSelect(Vec mask, Vec a, Vec b) { return Or(And(a, mask), AndNot(mask, b)); }
  static Vec Sub16(Vec a, Vec b) { return _mm_sub_epi16(a, b); }
  template <int kBits>
  static Vec ShiftUp16(Vec v) {
    return _mm_slli_epi16(v, kBits);
  }
  template <int kBits>
  static Vec ShiftDown16(Vec v) {
    return _mm_srli_epi16(v, kBits);
  }
  template <int kBits>
  static Vec ShiftDown32(Vec v) {
    return _mm_srli_epi32(v, kBits);
  }
  static Vec AddSaturated(Vec a, Vec b) { return _mm_adds_epu8(a, b); }
  static Vec SubSaturated(Vec a, Vec b) { return _mm_subs_epu8(a, b); }
  // Unsigned saturating subtraction of 16-bit lanes; unsigned byte and signed 16-bit minimums.
  static Vec SubSaturated16(Vec a, Vec b) { return _mm_subs_epu16(a, b); }
  static Vec MinBytes(Vec a, Vec b) { return _mm_min_epu8(a, b); }
  static Vec MinSigned16(Vec a, Vec b) { return _mm_min_epi16(a, b); }
  // SSE2 has no unsigned 16-bit minimum: a less what a exceeds b by.
  static Vec MinUnsigned16(Vec a, Vec b) { return _mm_sub_epi16(a, _mm_subs_epu16(a, b)); }
  static Vec SubBytes(Vec a, Vec b) { return _mm_sub_epi8(a, b); }
  static Vec WidenLow(Vec v) { return _mm_unpacklo_epi8(v, Zero()); }
  static Vec WidenHigh(Vec v) { return _mm_unpackhi_epi8(v, Zero()); }
  static Vec MulLow16(Vec a, Vec b) { return _mm_mullo_epi16(a, b); }
  // The high 16 bits of each product of unsigned 16-bit lanes.
  static Vec MulHigh16(Vec a, Vec b) { return _mm_mulhi_epu16(a, b); }
  // The high 16 bits of each product of signed 16-bit lanes.
  static Vec MulHighSigned16(Vec a, Vec b) { return _mm_mulhi_epi16(a, b); }
  static Vec Add16(Vec a, Vec b) { return _mm_add_epi16(a, b); }
  // The inverse of WidenLow and WidenHigh, with unsigned saturation.
  static Vec Narrow(Vec low, Vec high) { return _mm_packus_epi16(low, high); }
  // 16-bit lanes of a and b taken in turns, from the low (high) half of each 16 bytes.
  static Vec InterleaveLow16(Vec a, Vec b) { return _mm_unpacklo_epi16(a, b); }
  static Vec InterleaveHigh16(Vec a, Vec b) { return _mm_unpackhi_epi16(a, b); }
  // Each 32-bit lane: the products of its two signed 16-bit lanes of a and b, summed.
  static Vec MulAddPairs16(Vec a, Vec b) { return _mm_madd_epi16(a, b); }
  // The inverse of the interleaves' widening, with signed saturation.
  static Vec NarrowSigned32(Vec low, Vec high) { return _mm_packs_epi32(low, high); }
};

}  // namespace
}  // namespace blend
}  // namespace vorlandix
