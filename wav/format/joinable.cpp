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
    return WholeFrameBytes(d.dataSize, d.fmt.blockAlign);
  }
  return WholeFrameBytes(static_cast<uint64_t>(d.fileLength - d.dataOffset), d.fmt.blockAlign);
}

bool SameSamples(const WavDescription& a, const WavDescription& b) {
  bool common = a.fmt.formatTag == b.fmt.formatTag && a.fmt.channels == b.fmt.channels &&
                a.fmt.sampleRate == b.fmt.sampleRate && a.fmt.blockAlign == b.fmt.blockAlign &&
                a.fmt.bitsPerSample == b.fmt.bitsPerSample;
  if (!common || a.fmt.formatTag != kWaveFormatExtensible) {
    return common;
  }
  return a.fmt.validBits == b.fmt.validBits && a.fmt.channelMask == b.fmt.channelMask &&
         std::memcmp(a.fmt.subformat, b.fmt.subformat, sizeof a.fmt.subformat) == 0;
}

uint64_t FrameCount(const WavDescription& description, uint64_t bytes) {
  return description.fmt.blockAlign == 0 ? 0 : bytes / description.fmt.blockAlign;
}

}  // namespace vorlandix

namespace vorlandix {

uint64_t WholeFrameBytes(uint64_t bytes, uint64_t frameBytes) {
  return frameBytes == 0 ? bytes : bytes - bytes % frameBytes;
}

}  // namespace vorlandix
