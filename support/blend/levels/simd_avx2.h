/*
 * Supplies 32-byte vectors to row templates that take their vector operations as a type parameter
 * V, such as MmxRow and PlainBlends. Pixels come in through Load or LoadOne, pass through the lane
 * arithmetic, and leave through Store or StoreOne; keyed walks put Equal and Select before the
 * store. The functions are static and hold no state, so the only order that matters is the
 * caller's.
 */
#pragma once
// The vector operations of the AVX2 files, 32 bytes at a time, with the same meaning as those
// of simd_sse2.h. Widening and narrowing work within each 16-byte half, so a widen-narrow pair
// keeps every byte in its place. Include only from files compiled for AVX2; internal linkage
// (see pixel_rows.h).
#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace vorlandix {
namespace blend {
namespace {

struct Avx2 {
  using Vec = __m256i;
  static constexpr size_t kBytes = 32;

  // Unaligned access, so a row may start at any address; all 32 bytes must lie within the row.
  static Vec Load(const unsigned char* at) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  }
  static void Store(unsigned char* at, Vec v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), v);
  }
  // Reads just four bytes, so a row's last pixels can be handled without touching memory past its
  // end. The zero extension defines the upper lanes as 0, which a plain cast would leave
  // undefined.
  static Vec LoadOne(const unsigned char* at) { return _mm256_zextsi128_si256(_mm_loadu_si32(at)); }
  static void StoreOne(unsigned char* at, Vec v) { _mm_storeu_si32(at, _mm256_castsi256_si128(v)); }

  static Vec Zero() { return _mm256_setzero_si256(); }
  static Vec Splat16(uint16_t v) { return _mm256_set1_epi16(static_cast<int16_t>(v)); }
  static Vec Splat32(uint32_t v) { return _mm256_set1_epi32(static_cast<int32_t>(v)); }
  // The unnamed first argument is only a tag whose type picks the lane width. Equal lanes become
  // all ones, the form Select needs.
  static Vec Equal(uint16_t, Vec a, Vec b) { return _mm256_cmpeq_epi16(a, b); }
  static Vec Equal(uint32_t, Vec a, Vec b) { return _mm256_cmpeq_epi32(a, b); }
  // The blend takes its second operand where a mask byte's top bit is set, hence `other` before
  // `kept`. The remaining mask bits are ignored, so masks that split a byte, such as 0x7c1f, need
  // BitSelect.
  static Vec Select(Vec mask, Vec kept, Vec other) { return _mm256_blendv_epi8(other, kept, mask); }

  static Vec And(Vec a, Vec b) { return _mm256_and_si256(a, b); }
  static Vec Or(Vec a, Vec b) { return _mm256_or_si256(a, b); }
  static Vec Xor(Vec a, Vec b) { return _mm256_xor_si256(a, b); }
  static Vec AndNot(Vec a, Vec b) { return _mm256_andnot_si256(a, b); }  // ~a & b
  static Vec BitSelect(Vec mask, Vec a, Vec b) { return Or(And(a, mask), AndNot(mask, b)); }
  static Vec Sub16(Vec a, Vec b) { return _mm256_sub_epi16(a, b); }
  template <int kBits>
  static Vec ShiftUp16(Vec v) {
    return _mm256_slli_epi16(v, kBits);
  }
  template <int kBits>
  static Vec ShiftDown16(Vec v) {
    return _mm256_srli_epi16(v, kBits);
  }
  template <int kBits>
  static Vec ShiftDown32(Vec v) {
    return _mm256_srli_epi32(v, kBits);
  }
  static Vec AddSaturated(Vec a, Vec b) { return _mm256_adds_epu8(a, b); }
  static Vec SubSaturated(Vec a, Vec b) { return _mm256_subs_epu8(a, b); }
  static Vec SubSaturated16(Vec a, Vec b) { return _mm256_subs_epu16(a, b); }
  static Vec MinBytes(Vec a, Vec b) { return _mm256_min_epu8(a, b); }
  static Vec MinSigned16(Vec a, Vec b) { return _mm256_min_epi16(a, b); }
  static Vec MinUnsigned16(Vec a, Vec b) { return _mm256_min_epu16(a, b); }
  static Vec SubBytes(Vec a, Vec b) { return _mm256_sub_epi8(a, b); }
  // Takes bytes 0-7 and 16-23, not the first sixteen.
  static Vec WidenLow(Vec v) { return _mm256_unpacklo_epi8(v, Zero()); }
  static Vec WidenHigh(Vec v) { return _mm256_unpackhi_epi8(v, Zero()); }
  static Vec MulLow16(Vec a, Vec b) { return _mm256_mullo_epi16(a, b); }
  static Vec MulHigh16(Vec a, Vec b) { return _mm256_mulhi_epu16(a, b); }
  // Rounds towards minus infinity: -3 * 2048 is -6144, whose high half is -1.
  static Vec MulHighSigned16(Vec a, Vec b) { return _mm256_mulhi_epi16(a, b); }
  static Vec Add16(Vec a, Vec b) { return _mm256_add_epi16(a, b); }
  // Lanes are read as signed: 300 becomes 255, but 0xffff counts as -1 and becomes 0.
  static Vec Narrow(Vec low, Vec high) { return _mm256_packus_epi16(low, high); }
  static Vec InterleaveLow16(Vec a, Vec b) { return _mm256_unpacklo_epi16(a, b); }
  static Vec InterleaveHigh16(Vec a, Vec b) { return _mm256_unpackhi_epi16(a, b); }
  static Vec MulAddPairs16(Vec a, Vec b) { return _mm256_madd_epi16(a, b); }
  static Vec NarrowSigned32(Vec low, Vec high) { return _mm256_packs_epi32(low, high); }
};

}  // namespace
}  // namespace blend
}  // namespace vorlandix
