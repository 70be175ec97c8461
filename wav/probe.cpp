#include "wav/probe.h"

#include <limits>

#include "wav/wav_description.h"

namespace vorlandix {
namespace {

// The dialog's rule on the chunk walk's description: a RIFF file whose first fmt chunk is
// PCM and whose data chunk follows it, with its data size taken as stored (0, all ones, or
// more than the file holds alike) and its data starting where a 32-bit position reaches. The
// rule asks nothing of the other format fields.
bool DialogAccepts(const WavDescription& d) {
  bool readable = d.problem == WavProblem::kNone || d.problem == WavProblem::kUnfinalized ||
                  d.problem == WavProblem::kNoAudio;
  // formatTag is the tag as stored, so an extensible file is refused even when its subformatTag is
  // PCM. A data offset of 2147483647 still passes.
  return readable && d.container == WavContainer::kRiff && d.formatTag == kWaveFormatPcm &&
         d.dataOffset <= std::numeric_limits<int32_t>::max();
}

int Fill(const WavDescription& d, WavInfo* info) {
  if (!DialogAccepts(d)) {
    return 0;
  }
  WavInfo found{};
  DecodeFormat(d.formatBody, &found);
  found.dataOffset = static_cast<int32_t>(d.dataOffset);
  found.dataSize = d.dataSizeField;
  found.extraSize = 0;
  *info = found;
  return 1;
}

}  // namespace

int ProbeWavSource(ByteSource& source, WavInfo* info) {
  WavDescription description;
  DescribeWavSource(source, &description);
  return Fill(description, info);
}

int ProbeWav(const char* path, WavInfo* info) {
  WavDescription description;
  DescribeWav(path, &description);
  return Fill(description, info);
}

}  // namespace vorlandix
