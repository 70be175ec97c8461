/*
 * Prints what a split will do, or has done, to stdout. For a plan, the input comes first and then
 * each part in order, with one builder for JSON and one for text; both take times from the part
 * and timecode rates from the source. For a result, each part's file is described anew, so the
 * parts must be completely written before that call. Part numbers in the records start at 1 and
 * follow plan.parts.
 */
#include "cli/reports/split_report.h"

#include <cinttypes>
#include <cstdio>
#include <string>

#include "cli/reports/file_report.h"
#include "cli/reports/text/json.h"
#include "cli/terminal/terminal_text.h"

namespace vorlandix::cli {
namespace {

// A rate of 0 gives 0.0 instead of a division by zero, whose infinity or NaN would spoil a JSON
// record.
double Seconds(const WavDescription& d, uint64_t frames) {
  return d.fmt.sampleRate == 0 ? 0.0 : static_cast<double>(frames) / d.fmt.sampleRate;
}

// Each layout other than kRf64 is called RIFF. PrintSplitResult decides from the other side, on
// the container found in the file: there, whatever is not kRiff is RF64.
const char* ContainerOf(HeaderLayout layout) {
  return layout == HeaderLayout::kRf64 ? "RF64" : "RIFF";
}

// Sample rate and timecode rate are the source's for each part, so a part's timecode runs on the
// same clock as the input's.
std::string TimecodeOf(const SplitPlan& plan, uint64_t reference) {
  return Timecode(reference, plan.source.description.fmt.sampleRate,
                  plan.source.facts.timecodeRate);
}

std::string JsonOrNull(bool known, const std::string& text) {
  return known ? JsonString(text) : "null";
}

// The index is fixed at 1 because a split has one source. Time reference and timecode can be null
// separately: a file may give the first but no rate to turn it into the second.
std::string JsonInput(const SplitPlan& plan) {
  const SplitSource& source = plan.source;
  const WavDescription& d = source.description;
  const uint64_t frames = SourceFrames(source);
  std::string timecode =
      source.facts.hasTimeReference ? TimecodeOf(plan, source.facts.timeReference) : std::string();
  return "{\"type\":\"input\",\"index\":1,\"path\":" + JsonString(PathToUtf8(source.path.c_str())) +
         ",\"format\":" + JsonString(FormatSummary(d)) +
         Printf(",\"dataSize\":%" PRIu64 ",\"frames\":%" PRIu64 ",\"duration\":%.6f", d.dataSize,
                frames, Seconds(d, frames)) +
         ",\"timeReference\":" +
         (source.facts.hasTimeReference ? Printf("%" PRIu64, source.facts.timeReference)
                                        : std::string("null")) +
         ",\"timecode\":" + JsonOrNull(!timecode.empty(), timecode) + "}";
}

std::string JsonPart(const SplitPlan& plan, size_t i) {
  const SplitPart& part = plan.parts[i];
  std::string timecode = part.hasTimeReference ? TimecodeOf(plan, part.timeReference) : "";
  // Channels are stored from 0 and shown from 1, so a stored firstChannel of 2 is written as 3.
  // "fits" is a constant here, not the outcome of a test. metadataFrom names the source only if
  // this part carries metadata, and the string ends inside the cuePoints array, which the loop
  // below fills.
  std::string line =
      Printf("{\"type\":\"output\",\"index\":%llu,\"path\":",
             static_cast<unsigned long long>(i + 1)) +
      JsonString(PathToUtf8(part.path.c_str())) +
      ",\"container\":" + JsonString(ContainerOf(part.layout)) +
      ",\"format\":" + JsonString(FormatSummary(part.format)) +
      Printf(",\"dataSize\":%" PRIu64 ",\"frames\":%" PRIu64 ",\"duration\":%.6f",
             part.format.dataSize, part.frames, Seconds(part.format, part.frames)) +
      Printf(",\"firstFrame\":%" PRIu64 ",\"size\":%" PRIu64, part.firstFrame, PartFileSize(part)) +
      ",\"timeReference\":" +
      (part.hasTimeReference ? Printf("%" PRIu64, part.timeReference) : std::string("null")) +
      ",\"timecode\":" + JsonOrNull(!timecode.empty(), timecode) +
      Printf(",\"firstChannel\":%u,\"channels\":%u", unsigned{part.firstChannel} + 1u,
             unsigned{part.format.fmt.channels}) +
      ",\"track\":" + JsonOrNull(!part.trackName.empty(), part.trackName) +
      ",\"fits\":true,\"metadataFrom\":" +
      JsonOrNull(!part.metadata.empty(), PathToUtf8(plan.source.path.c_str())) + ",\"cuePoints\":[";
  // Labels are read by the index of the frames, so cueLabels must have at least as many entries as
  // cueFrames. The comma goes before each entry but the first, and a part without cue points
  // leaves an empty array.
  for (size_t c = 0; c < part.cueFrames.size(); ++c) {
    line += (c == 0 ? "{\"label\":" : ",{\"label\":") + JsonString(part.cueLabels[c]) +
            Printf(",\"frame\":%" PRIu64 "}", part.cueFrames[c]);
  }
  return line + "]}";
}

std::string TextPart(const SplitPlan& plan, size_t i) {
  const SplitPart& part = plan.parts[i];
  std::string line = Printf("part %llu: %s: first frame %" PRIu64 ", %" PRIu64 " frames, %.3f s",
                            static_cast<unsigned long long>(i + 1), part.path.c_str(),
                            part.firstFrame, part.frames, Seconds(part.format, part.frames));
  if (part.hasTimeReference) {
    std::string timecode = TimecodeOf(plan, part.timeReference);
    // The time reference is shown even when no timecode can be made from it; only the brackets are
    // dropped.
    line += Printf(", time reference %" PRIu64, part.timeReference) +
            (timecode.empty() ? "" : " (" + timecode + ")");
  }
  line += Printf(", %" PRIu64 " bytes, %s", PartFileSize(part), ContainerOf(part.layout));
  // Channels are named only when the split is by channels, while JsonPart gives them for each
  // part.
  if (plan.byChannels) {
    unsigned first = unsigned{part.firstChannel} + 1u;
    // The range includes its end: a stored firstChannel of 2 with two channels gives 3 and 4,
    // "channels 3-4"; with one channel both are 3 and the line says "channel 3".
    unsigned last = first + part.format.fmt.channels - 1u;
    line += first == last ? Printf(", channel %u", first) : Printf(", channels %u-%u", first, last);
    if (!part.trackName.empty()) {
      line += " (" + part.trackName + ")";
    }
  }
  if (!part.cueFrames.empty()) {
    line += Printf(", %llu cue points", static_cast<unsigned long long>(part.cueFrames.size()));
  }
  return line;
}

}  // namespace

// Nothing is read from the parts' files, so this can run before they exist. In JSON each line is a
// complete object of its own, with no array around them.
void PrintSplitPlan(const SplitPlan& plan, bool json) {
  if (json) {
    std::printf("%s\n", JsonInput(plan).c_str());
  } else {
    const SplitSource& source = plan.source;
    const uint64_t frames = SourceFrames(source);
    std::printf("input: %s: %s, %" PRIu64 " frames, %.3f s\n", source.path.c_str(),
                FormatSummary(source.description).c_str(), frames,
                Seconds(source.description, frames));
  }
  for (size_t i = 0; i < plan.parts.size(); ++i) {
    std::printf("%s\n", (json ? JsonPart(plan, i) : TextPart(plan, i)).c_str());
  }
}

void PrintSplitResult(const SplitPlan& plan) {
  for (size_t i = 0; i < plan.parts.size(); ++i) {
    const SplitPart& part = plan.parts[i];
    // A new description for each part, so that no value of the file before it can show up in this
    // record.
    WavDescription written;
    DescribeWav(part.path.c_str(), &written);
    uint64_t frames = FrameCount(written, written.dataSize);
    const char* container = written.container == WavContainer::kRiff ? "RIFF" : "RF64";
    std::printf("%s\n",
                (Printf("{\"type\":\"result\",\"index\":%llu,\"path\":",
                        static_cast<unsigned long long>(i + 1)) +
                 JsonString(PathToUtf8(part.path.c_str())) +
                 ",\"split\":true,\"container\":" + JsonString(container) +
                 Printf(",\"dataSize\":%" PRIu64 ",\"frames\":%" PRIu64 ",\"duration\":%.6f}",
                        written.dataSize, frames, Seconds(written, frames)))
                    .c_str());
  }
}

}  // namespace vorlandix::cli
