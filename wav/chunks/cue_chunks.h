#pragma once
// The markers of a joined file: a cue chunk with one point at the first frame of each input, and
// a LIST/adtl chunk with a labl per point that names the input, so that editors show a named
// marker at every boundary. They follow the data chunk: the points are then written once, from
// the sizes actually copied, while their size, which depends on the names alone, is known before
// the first byte of the output.
#include <cstdint>
#include <string>
#include <vector>

namespace vorlandix {

// A cue point's position is a 32-bit frame number.
constexpr uint64_t kMaxCueFrame = 0xFFFFFFFFu;

// Both chunks, each padded to an even size: point i (its cue point id is i + 1) at frames[i],
// labelled labels[i] (an empty label: none). frames has one value per label, each at most
// kMaxCueFrame.
std::vector<uint8_t> CueChunks(const std::vector<uint64_t>& frames,
                               const std::vector<std::string>& labels);

// Their size in bytes, whatever the frames, counted without building them.
uint64_t CueChunksSize(const std::vector<std::string>& labels);

}  // namespace vorlandix
