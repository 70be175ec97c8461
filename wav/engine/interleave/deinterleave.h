#pragma once
// The inverse of the interleaver: from a block of frames, the bytes of one group of channels
// of every frame, packed one after another, so that each group's frames make a file of their
// own, byte for byte.
#include <cstddef>
#include <cstdint>

namespace vorlandix {

struct DeinterleaveTarget {
  uint8_t* out;     // room for frames * width bytes
  uint32_t offset;  // where the group's bytes begin within a frame
  uint32_t width;   // the group's bytes in a frame
};

// `frames` frames of frameBytes bytes each from `in`, into every target.
void Deinterleave(const uint8_t* in, size_t frames, uint32_t frameBytes,
                  const DeinterleaveTarget* targets, size_t count);

}  // namespace vorlandix
