// The SSSE3 interleave kernels (-mssse3): units of 3 bytes, widened to 32-bit lanes by a byte
// shuffle, transposed as 32-bit units are, and narrowed again by a second shuffle.
#include <tmmintrin.h>

#include "wav/engine/interleave/interleave_sse.h"
#include "wav/engine/interleave/interleave_tiles.h"
#include "wav/engine/interleave/interleave_variants.h"

namespace vorlandix {
namespace interleave {
namespace {

// Four 3-byte units into the low three bytes of four 32-bit lanes.
inline __m128i Widen(const uint8_t* at) {
  const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  return _mm_shuffle_epi8(Load16(at), spread);
}

// Four lanes' low three bytes into the low 12 bytes, zeros above.
inline __m128i Narrow(__m128i v) {
  const __m128i gather = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  return _mm_shuffle_epi8(v, gather);
}

struct Width3 {
  static constexpr uint32_t kWidth = 3;
  // A 16-byte load of four units reads four bytes past them: the step stops two units early.
  static constexpr size_t kReach = 6;

  static size_t Four(const uint8_t* const* s, size_t count, uint8_t* out, size_t stride) {
    size_t f = 0;
    for (; f + kReach <= count; f += 4) {
      __m128i a = Widen(s[0] + 3 * f), b = Widen(s[1] + 3 * f);
      __m128i c = Widen(s[2] + 3 * f), d = Widen(s[3] + 3 * f);
      Transpose4(a, b, c, d);
      StoreFourOf12(out + f * stride, stride, Narrow(a), Narrow(b), Narrow(c), Narrow(d));
    }
    return f;
  }

  static size_t Two(const uint8_t* const* s, size_t count, uint8_t* out, size_t stride) {
    size_t f = 0;
    for (; f + kReach <= count; f += 4) {
      __m128i a = Widen(s[0] + 3 * f), b = Widen(s[1] + 3 * f);
      StoreFourOf6(out + f * stride, stride, Narrow(_mm_unpacklo_epi32(a, b)),
                   Narrow(_mm_unpackhi_epi32(a, b)));
    }
    return f;
  }
};

}  // namespace

const VariantSet kSsse3Variants = {{nullptr, InterleaveTiles<Width3>, nullptr}};

}  // namespace interleave
}  // namespace vorlandix
