// The keyed copies of the 64-bit build in SSE2, 64 bytes of source at a time: a block without
// a key pixel is stored as it is, a block of key pixels only is skipped, and only a mixed
// block reads the destination to keep its keyed pixels. Key pixels come in runs in real
// sprites, so the block tests are well predicted. Results are those of the plain walk.
#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

#include "support/blend/blend.h"
#include "support/blend/pixel_rows.h"

namespace vorlandix {
namespace {

using blend::LoadPixel;
using blend::StorePixel;

constexpr size_t kVectorBytes = 16;
constexpr size_t kBlockBytes = 64;

inline __m128i Load(const unsigned char* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}
inline void Store(unsigned char* at, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(at), v);
}

inline __m128i Matches(uint16_t, __m128i s, __m128i key) {
  return _mm_cmpeq_epi16(s, key);
}
inline __m128i Matches(uint32_t, __m128i s, __m128i key) {
  return _mm_cmpeq_epi32(s, key);
}

// The source block with the keyed pixels of the destination block kept.
inline __m128i Merge(const unsigned char* d, __m128i s, __m128i matches) {
  return _mm_or_si128(_mm_and_si128(matches, Load(d)), _mm_andnot_si128(matches, s));
}

constexpr size_t kVectors = kBlockBytes / kVectorBytes;

template <typename Pixel>
void CopyBlock(unsigned char* d, const unsigned char* s, __m128i keys) {
  __m128i v[kVectors];
  __m128i matches[kVectors];
  __m128i any = _mm_setzero_si128();
  __m128i all = _mm_set1_epi8(-1);
  for (size_t i = 0; i < kVectors; ++i) {
    v[i] = Load(s + i * kVectorBytes);
    matches[i] = Matches(Pixel{}, v[i], keys);
    any = _mm_or_si128(any, matches[i]);
    all = _mm_and_si128(all, matches[i]);
  }
  if (_mm_movemask_epi8(any) == 0) {
    for (size_t i = 0; i < kVectors; ++i) {
      Store(d + i * kVectorBytes, v[i]);
    }
  } else if (_mm_movemask_epi8(all) != 0xffff) {
    for (size_t i = 0; i < kVectors; ++i) {
      Store(d + i * kVectorBytes, Merge(d + i * kVectorBytes, v[i], matches[i]));
    }
  }
}

template <typename Pixel>
void CopyPixels(unsigned char* d, const unsigned char* s, size_t from, size_t to, Pixel key) {
  for (size_t at = from; at < to; at += sizeof(Pixel)) {
    const Pixel source = LoadPixel<Pixel>(s + at);
    if (source != key) {
      StorePixel<Pixel>(d + at, source);
    }
  }
}

// Rows whose source overlaps their destination only in part go pixel by pixel, first to last,
// so that each pixel reads what the pixels before it have written.
template <typename Pixel>
void CopyKeyedRows(const BlitParams& p, Pixel key, __m128i keys) {
  blend::Rows rows(p);
  if (rows.width <= 0) {
    return;
  }
  const size_t rowBytes = static_cast<size_t>(rows.width) * sizeof(Pixel);
  for (int32_t row = 0; row < rows.height; ++row) {
    unsigned char* d = rows.DstRow(row);
    const unsigned char* s = rows.SrcRow(row);
    size_t at = 0;
    if (blend::RowsIndependent(d, s, rowBytes)) {
      for (; at + kBlockBytes <= rowBytes; at += kBlockBytes) {
        CopyBlock<Pixel>(d + at, s + at, keys);
      }
    }
    CopyPixels<Pixel>(d, s, at, rowBytes, key);
  }
}

}  // namespace

void Blit16CopyKeyed(BlitParams* p) {
  const uint16_t key = blend::Key16(p->colorKey);
  CopyKeyedRows<uint16_t>(*p, key, _mm_set1_epi16(static_cast<int16_t>(key)));
}

void Blit32CopyKeyed(BlitParams* p) {
  CopyKeyedRows<uint32_t>(*p, p->colorKey, _mm_set1_epi32(static_cast<int32_t>(p->colorKey)));
}

}  // namespace vorlandix
