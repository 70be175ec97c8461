/*
 * Applies the dialog's rule to a chunk walk's description and copies out a view of it when the
 * rule holds. The two probes differ only in what the walk reads from and share Fill for the rest.
 */
#include "wav/format/probe.h"

#include <limits>

#include "wav/format/wav_description.h"

namespace vorlandix {

bool DialogAccepts(const WavDescription& d) {
  bool readable = d.problem == WavProblem::kNone || d.problem == WavProblem::kUnfinalized ||
                  d.problem == WavProblem::kNoAudio;
  // FormatView narrows the position to int32_t, so Fill must check this bound first.
  return readable && d.container == WavContainer::kRiff && d.fmt.formatTag == kWaveFormatPcm &&
         d.dataOffset <= std::numeric_limits<int32_t>::max();
}

namespace {

int Fill(const WavDescription& d, WavInfo* info) {
  if (!DialogAccepts(d)) {
    return 0;
  }
  *info = FormatView(d);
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
