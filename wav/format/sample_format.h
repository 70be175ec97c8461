#pragma once
// Decoding a fmt chunk's body into a description.
#include <cstdint>

#include "wav/format/wav_description.h"

namespace vorlandix {

// Fills the format fields of *d from the body (at least 16 bytes, and min(size, kMaxFormatBody)
// of them readable) and returns kNone, or the problem that makes the samples unusable.
WavProblem DecodeFormatBody(const uint8_t* body, uint32_t size, WavDescription* d);

}  // namespace vorlandix
