#include "wav/engine/interleave/deinterleave.h"

#include <cstring>

namespace vorlandix {
namespace {

// A width known at compile time makes each copy a move or two; the common sample widths
// (mono and stereo tracks of 16, 24 and 32 bits) get their own loops.
template <uint32_t kWidth>
void Gather(const uint8_t* in, size_t frames, uint32_t frameBytes, uint8_t* out) {
  for (size_t f = 0; f < frames; ++f) {
    std::memcpy(out + f * kWidth, in + f * frameBytes, kWidth);
  }
}

void GatherAny(const uint8_t* in, size_t frames, uint32_t frameBytes, uint32_t width,
               uint8_t* out) {
  for (size_t f = 0; f < frames; ++f) {
    std::memcpy(out + f * width, in + f * frameBytes, width);
  }
}

}  // namespace

void Deinterleave(const uint8_t* in, size_t frames, uint32_t frameBytes,
                  const DeinterleaveTarget* targets, size_t count) {
  for (size_t t = 0; t < count; ++t) {
    const DeinterleaveTarget& target = targets[t];
    const uint8_t* from = in + target.offset;
    switch (target.width) {
      case 1:
        Gather<1>(from, frames, frameBytes, target.out);
        break;
      case 2:
        Gather<2>(from, frames, frameBytes, target.out);
        break;
      case 3:
        Gather<3>(from, frames, frameBytes, target.out);
        break;
      case 4:
        Gather<4>(from, frames, frameBytes, target.out);
        break;
      case 6:
        Gather<6>(from, frames, frameBytes, target.out);
        break;
      case 8:
        Gather<8>(from, frames, frameBytes, target.out);
        break;
      default:
        GatherAny(from, frames, frameBytes, target.width, target.out);
        break;
    }
  }
}

}  // namespace vorlandix
