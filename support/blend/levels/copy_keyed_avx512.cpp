// The keyed copies in AVX-512 (-mavx512f -mavx512bw): 64 bytes of source compared with the key
// into a mask and stored through it, so keyed pixels are never written and the destination is
// never read; the end of a row is a masked load and store of the pixels left. Results are
// those of the plain walk.
#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "support/blend/blend.h"
#include "support/blend/blend_variants.h"
#include "support/blend/levels/copies_simd.h"
#include "support/blend/pixel_rows.h"

namespace vorlandix {
namespace blend {
namespace {

constexpr size_t kVectorBytes = 64;

struct Pixels16 {
  using Pixel = uint16_t;
  using Mask = __mmask32;
  static __m512i Keys(Pixel key) { return _mm512_set1_epi16(static_cast<int16_t>(key)); }
  static Mask Unkeyed(__m512i v, __m512i keys) { return _mm512_cmpneq_epi16_mask(v, keys); }
  static __m512i LoadSome(Mask some, const unsigned char* s) {
    return _mm512_maskz_loadu_epi16(some, s);
  }
  static void StoreSome(unsigned char* d, Mask some, __m512i v) {
    _mm512_mask_storeu_epi16(d, some, v);
  }
};

struct Pixels32 {
  using Pixel = uint32_t;
  using Mask = __mmask16;
  static __m512i Keys(Pixel key) { return _mm512_set1_epi32(static_cast<int32_t>(key)); }
  static Mask Unkeyed(__m512i v, __m512i keys) { return _mm512_cmpneq_epi32_mask(v, keys); }
  static __m512i LoadSome(Mask some, const unsigned char* s) {
    return _mm512_maskz_loadu_epi32(some, s);
  }
  static void StoreSome(unsigned char* d, Mask some, __m512i v) {
    _mm512_mask_storeu_epi32(d, some, v);
  }
};

template <typename P>
void Row(unsigned char* d, const unsigned char* s, size_t rowBytes, __m512i keys) {
  using Mask = typename P::Mask;
  const size_t whole = rowBytes & ~(kVectorBytes - 1);
  size_t at = 0;
  for (; at + 2 * kVectorBytes <= whole; at += 2 * kVectorBytes) {
    const __m512i first = _mm512_loadu_si512(s + at);
    const __m512i second = _mm512_loadu_si512(s + at + kVectorBytes);
    P::StoreSome(d + at, P::Unkeyed(first, keys), first);
    P::StoreSome(d + at + kVectorBytes, P::Unkeyed(second, keys), second);
  }
  if (at < whole) {
    const __m512i source = _mm512_loadu_si512(s + at);
    P::StoreSome(d + at, P::Unkeyed(source, keys), source);
  }
  if (whole < rowBytes) {
    // Fewer pixels left than a vector holds, so the shift stays below the mask's width.
    const size_t pixels = (rowBytes - whole) / sizeof(typename P::Pixel);
    const Mask left = static_cast<Mask>((Mask{1} << pixels) - 1);
    const __m512i source = P::LoadSome(left, s + whole);
    P::StoreSome(d + whole, static_cast<Mask>(left & P::Unkeyed(source, keys)), source);
  }
}

// Rows whose source overlaps their destination in part go pixel by pixel, first to last.
template <typename P>
void CopyKeyedRows(const BlitParams& p, typename P::Pixel key) {
  const __m512i keys = P::Keys(key);
  ForEachRowBlock<typename P::Pixel>(
      p, [key, keys](unsigned char* d, const unsigned char* s, size_t rowBytes) {
        if (RowsIndependent(d, s, rowBytes)) {
          Row<P>(d, s, rowBytes, keys);
        } else {
          CopyKeyedPixels(d, s, 0, rowBytes, key);
        }
      });
}

void CopyKeyed16(BlitParams* p) {
  CopyKeyedRows<Pixels16>(*p, Key16(p->colorKey));
}
void CopyKeyed32(BlitParams* p) {
  CopyKeyedRows<Pixels32>(*p, p->colorKey);
}

constexpr SlotRoutine kCopies[] = {{kCopyKeyed16, CopyKeyed16}, {kCopyKeyed32, CopyKeyed32}};

}  // namespace

constexpr VariantSet kCopyKeyedAvx512Variants = MakeVariantSet(kCopies);

}  // namespace blend
}  // namespace vorlandix
