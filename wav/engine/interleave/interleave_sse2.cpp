// The SSE2 interleave kernels (-msse2 in the 32-bit build): units of 2 and 4 bytes, which the
// unpack instructions pair directly. Units of 3 bytes need a byte shuffle (SSSE3).
#include "wav/engine/interleave/interleave_sse.h"
#include "wav/engine/interleave/interleave_tiles.h"
#include "wav/engine/interleave/interleave_variants.h"

namespace vorlandix {
namespace interleave {
namespace {

// Turns separate streams of 2-byte or 4-byte units into interleaved frames, taking 16 bytes of
// each stream per step. InterleaveTiles calls Four for each group of four streams and Two for a
// remaining pair, with out already moved to the group's first unit. Each kernel does whole steps
// only and returns the frames done, from which the caller copies the rest unit by unit.
struct Width2 {
  static constexpr uint32_t kWidth = 2;

  // Eight frames a step: 16-bit pairs, then 32-bit pairs of pairs.
  static size_t Four(const uint8_t* const* s, size_t count, uint8_t* out, size_t stride) {
    size_t f = 0;
    // The bound keeps every 16-byte load within count units: a count of 1020 stops at 1016 and
    // leaves four frames.
    for (; f + 8 <= count; f += 8) {
      __m128i a = Load16(s[0] + 2 * f), b = Load16(s[1] + 2 * f);
      __m128i c = Load16(s[2] + 2 * f), d = Load16(s[3] + 2 * f);
      __m128i ab0 = _mm_unpacklo_epi16(a, b), ab1 = _mm_unpackhi_epi16(a, b);
      __m128i cd0 = _mm_unpacklo_epi16(c, d), cd1 = _mm_unpackhi_epi16(c, d);
      // frames[k] holds frames 2k and 2k+1: frames[0] is a0 b0 c0 d0 a1 b1 c1 d1.
      __m128i frames[4] = {_mm_unpacklo_epi32(ab0, cd0), _mm_unpackhi_epi32(ab0, cd0),
                           _mm_unpacklo_epi32(ab1, cd1), _mm_unpackhi_epi32(ab1, cd1)};
      uint8_t* at = out + f * stride;
      for (int k = 0; k < 4; ++k) {
        // A stride of 8 means these four streams fill the frame, so two frames lie back to back;
        // otherwise other streams' units lie between them.
        if (stride == 8) {
          Store16(at + 16 * k, frames[k]);
        } else {
          StorePairOf8(at + 2 * k * stride, stride, frames[k]);
        }
      }
    }
    return f;
  }

  static size_t Two(const uint8_t* const* s, size_t count, uint8_t* out, size_t stride) {
    size_t f = 0;
    for (; f + 8 <= count; f += 8) {
      __m128i a = Load16(s[0] + 2 * f), b = Load16(s[1] + 2 * f);
      __m128i low = _mm_unpacklo_epi16(a, b), high = _mm_unpackhi_epi16(a, b);
      uint8_t* at = out + f * stride;
      if (stride == 4) {
        Store16(at, low);
        Store16(at + 16, high);
      } else {
        StoreFourOf4(at, stride, low);
        // high holds frames 4 to 7, hence the start four strides on.
        StoreFourOf4(at + 4 * stride, stride, high);
      }
    }
    return f;
  }
};

struct Width4 {
  static constexpr uint32_t kWidth = 4;

  static size_t Four(const uint8_t* const* s, size_t count, uint8_t* out, size_t stride) {
    size_t f = 0;
    for (; f + 4 <= count; f += 4) {
      __m128i a = Load16(s[0] + 4 * f), b = Load16(s[1] + 4 * f);
      __m128i c = Load16(s[2] + 4 * f), d = Load16(s[3] + 4 * f);
      Transpose4(a, b, c, d);
      uint8_t* at = out + f * stride;
      // After the transpose each register is one frame's 16 bytes for this group, so neighbouring
      // streams' units stay untouched.
      Store16(at, a);
      Store16(at + stride, b);
      Store16(at + 2 * stride, c);
      Store16(at + 3 * stride, d);
    }
    return f;
  }

  static size_t Two(const uint8_t* const* s, size_t count, uint8_t* out, size_t stride) {
    size_t f = 0;
    for (; f + 4 <= count; f += 4) {
      __m128i a = Load16(s[0] + 4 * f), b = Load16(s[1] + 4 * f);
      uint8_t* at = out + f * stride;
      StorePairOf8(at, stride, _mm_unpacklo_epi32(a, b));
      StorePairOf8(at + 2 * stride, stride, _mm_unpackhi_epi32(a, b));
    }
    return f;
  }
};

}  // namespace

// Position selects the width, so the null must stay between the two.
const VariantSet kSse2Variants = {{InterleaveTiles<Width2>, nullptr, InterleaveTiles<Width4>}};

}  // namespace interleave
}  // namespace vorlandix
