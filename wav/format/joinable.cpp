// The command line's rule on descriptions: which files it joins, how much of each, and which
// files can share one output.
#include <cstring>

#include "wav/format/wav_description.h"
#include "wav/format/wav_info.h"

namespace vorlandix {

bool JoinableFile(const WavDescription& d, bool ignoreLength) {
  return d.problem == WavProblem::kNone || (d.problem == WavProblem::kUnfinalized && ignoreLength);
}

// Whole frames only: a part of a frame would shift every later input's samples. An unfinalized
// recording's sizes cannot be trusted: its samples are whatever lies behind the data chunk's
// header, cut to whole frames.
uint64_t JoinableDataSize(const WavDescription& d, bool ignoreLength) {
  if (d.problem != WavProblem::kUnfinalized || !ignoreLength) {
    return WholeFrameBytes(d.dataSize, d.blockAlign);
  }
  return WholeFrameBytes(static_cast<uint64_t>(d.fileLength - d.dataOffset), d.blockAlign);
}

bool SameSamples(const WavDescription& a, const WavDescription& b) {
  bool common = a.formatTag == b.formatTag && a.channels == b.channels &&
                a.sampleRate == b.sampleRate && a.blockAlign == b.blockAlign &&
                a.bitsPerSample == b.bitsPerSample;
  if (!common || a.formatTag != kWaveFormatExtensible) {
    return common;
  }
  return a.validBits == b.validBits && a.channelMask == b.channelMask &&
         std::memcmp(a.subformat, b.subformat, sizeof a.subformat) == 0;
}

uint64_t FrameCount(const WavDescription& description, uint64_t bytes) {
  return description.blockAlign == 0 ? 0 : bytes / description.blockAlign;
}

}  // namespace vorlandix

namespace vorlandix {

uint64_t WholeFrameBytes(uint64_t bytes, uint64_t frameBytes) {
  return frameBytes == 0 ? bytes : bytes - bytes % frameBytes;
}

}  // namespace vorlandix
