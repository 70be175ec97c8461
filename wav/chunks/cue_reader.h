#pragma once
// The markers a file carries: the points of its cue chunk (their frame within the data) and
// the labels LIST/adtl gives them, so that a part cut from the file can carry the markers that
// fall inside it.
#include <cstdint>
#include <string>
#include <vector>

#include "support/io/byte_source.h"
#include "wav/format/wav_description.h"

namespace vorlandix {

struct CuePoint {
  uint64_t frame;
  std::string label;  // empty where the file labels the point not at all
};

// The largest cue or LIST chunk body read; a larger one is passed over.
constexpr uint32_t kMaxCueChunkBody = 1u << 20;

// The points of a usable file, in the order of their frames (equal frames in the file's order);
// false when a chunk cannot be read.
bool ReadCuePoints(ByteSource& source, const WavDescription& description,
                   std::vector<CuePoint>* points);

}  // namespace vorlandix
