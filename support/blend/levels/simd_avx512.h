#pragma once
// The vector operations of the AVX-512 files (foundation with the byte and word instructions),
// 64 bytes at a time, with the same meaning as those of simd_sse2.h. A comparison gives a mask
// register rather than a vector; Select takes it. Widening, narrowing and interleaving work
// within each 16-byte quarter, so a widen-narrow pair keeps every byte in its place. Include
// only from files compiled for AVX-512; internal linkage (see pixel_rows.h).
#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace vorlandix {
namespace blend {
namespace {

struct Avx512 {
  using Vec = __m512i;
  static constexpr size_t kBytes = 64;

  static Vec Load(const unsigned char* at) { return _mm512_loadu_si512(at); }
  static void Store(unsigned char* at, Vec v) { _mm512_storeu_si512(at, v); }
  // Masked, since GCC 12 warns of the undefined upper lanes behind a 128-bit cast.
  static Vec LoadOne(const unsigned char* at) { return _mm512_maskz_loadu_epi32(1, at); }
  static void StoreOne(unsigned char* at, Vec v) { _mm512_mask_storeu_epi32(at, 1, v); }

  static Vec Zero() { return _mm512_setzero_si512(); }
  static Vec Splat16(uint16_t v) { return _mm512_set1_epi16(static_cast<int16_t>(v)); }
  static Vec Splat32(uint32_t v) { return _mm512_set1_epi32(static_cast<int32_t>(v)); }
  static __mmask32 Equal(uint16_t, Vec a, Vec b) { return _mm512_cmpeq_epi16_mask(a, b); }
  static __mmask16 Equal(uint32_t, Vec a, Vec b) { return _mm512_cmpeq_epi32_mask(a, b); }
  static Vec Select(__mmask32 mask, Vec kept, Vec other) {
    return _mm512_mask_blend_epi16(mask, other, kept);
  }
  static Vec Select(__mmask16 mask, Vec kept, Vec other) {
    return _mm512_mask_blend_epi32(mask, other, kept);
  }

  static Vec And(Vec a, Vec b) { return _mm512_and_si512(a, b); }
  static Vec Or(Vec a, Vec b) { return _mm512_or_si512(a, b); }
  static Vec Xor(Vec a, Vec b) { return _mm512_xor_si512(a, b); }
  // ~a & b; written out for the same warning (the compiler still emits one instruction).
  static Vec AndNot(Vec a, Vec b) { return And(Xor(a, _mm512_set1_epi32(-1)), b); }
  // One ternary-logic instruction: 0xca is "first ? second : third", bit by bit.
  static Vec BitSelect(Vec mask, Vec a, Vec b) {
    return _mm512_ternarylogic_epi32(mask, a, b, 0xca);
  }
  static Vec Sub16(Vec a, Vec b) { return _mm512_sub_epi16(a, b); }
  template <int kBits>
  static Vec ShiftUp16(Vec v) {
    return _mm512_slli_epi16(v, kBits);
  }
  template <int kBits>
  static Vec ShiftDown16(Vec v) {
    return _mm512_srli_epi16(v, kBits);
  }
  // Zero-masked with every lane kept, for the warning that LoadOne names.
  template <int kBits>
  static Vec ShiftDown32(Vec v) {
    return _mm512_maskz_srli_epi32(0xffff, v, kBits);
  }
  static Vec AddSaturated(Vec a, Vec b) { return _mm512_adds_epu8(a, b); }
  static Vec SubSaturated(Vec a, Vec b) { return _mm512_subs_epu8(a, b); }
  static Vec SubSaturated16(Vec a, Vec b) { return _mm512_subs_epu16(a, b); }
  static Vec MinBytes(Vec a, Vec b) { return _mm512_min_epu8(a, b); }
  static Vec MinSigned16(Vec a, Vec b) { return _mm512_min_epi16(a, b); }
  static Vec MinUnsigned16(Vec a, Vec b) { return _mm512_min_epu16(a, b); }
  static Vec SubBytes(Vec a, Vec b) { return _mm512_sub_epi8(a, b); }
  static Vec WidenLow(Vec v) { return _mm512_unpacklo_epi8(v, Zero()); }
  static Vec WidenHigh(Vec v) { return _mm512_unpackhi_epi8(v, Zero()); }
  static Vec MulLow16(Vec a, Vec b) { return _mm512_mullo_epi16(a, b); }
  static Vec MulHigh16(Vec a, Vec b) { return _mm512_mulhi_epu16(a, b); }
  static Vec MulHighSigned16(Vec a, Vec b) { return _mm512_mulhi_epi16(a, b); }
  static Vec Add16(Vec a, Vec b) { return _mm512_add_epi16(a, b); }
  static Vec Narrow(Vec low, Vec high) { return _mm512_packus_epi16(low, high); }
  static Vec InterleaveLow16(Vec a, Vec b) { return _mm512_unpacklo_epi16(a, b); }
  static Vec InterleaveHigh16(Vec a, Vec b) { return _mm512_unpackhi_epi16(a, b); }
  static Vec MulAddPairs16(Vec a, Vec b) { return _mm512_madd_epi16(a, b); }
  static Vec NarrowSigned32(Vec low, Vec high) { return _mm512_packs_epi32(low, high); }
};

}  // namespace
}  // namespace blend
}  // namespace vorlandix
