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

namespace {

// The speakers plain PCM of so many channels implies: front centre for one, front left and right
// for two; none for more.
uint32_t ImpliedMask(uint16_t channels) {
  return channels == 1 ? 0x4 : channels == 2 ? 0x3 : 0;
}

// Whether an extensible PCM format holds the samples of a plain PCM one: the same bits, all of
// them valid, and a channel mask that plain PCM implies (or none).
bool SameAsPlainPcm(const FmtChunk& extensible, const FmtChunk& plain) {
  return plain.formatTag == kWaveFormatPcm && extensible.kind == SampleKind::kPcm &&
         extensible.validBits == extensible.bitsPerSample &&
         (extensible.channelMask == 0 || extensible.channelMask == ImpliedMask(plain.channels));
}

}  // namespace

bool SameSamples(const WavDescription& a, const WavDescription& b) {
  const FmtChunk& x = a.fmt;
  const FmtChunk& y = b.fmt;
  bool common = x.channels == y.channels && x.sampleRate == y.sampleRate &&
                x.blockAlign == y.blockAlign && x.bitsPerSample == y.bitsPerSample;
  if (!common) {
    return false;
  }
  if (x.formatTag != y.formatTag) {
    return (x.formatTag == kWaveFormatExtensible && SameAsPlainPcm(x, y)) ||
           (y.formatTag == kWaveFormatExtensible && SameAsPlainPcm(y, x));
  }
  if (x.formatTag != kWaveFormatExtensible) {
    return true;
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
