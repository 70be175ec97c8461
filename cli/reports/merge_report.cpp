/*
 * Turns a merge plan and what was found while planning it into messages and records. Warnings go
 * through the Reporter; plan and result lines go straight to stdout, one record to a line. The
 * text and JSON builders take the same PlannedInput and share the helpers for duration and
 * timecode, so both forms state the same values. Report entries name inputs by their index in
 * plan.inputs, so a plan and its outcome must belong together. The plan can be printed before any
 * output exists, but the result is read back from the written file and so comes last.
 */
#include "cli/reports/merge_report.h"

#include <cinttypes>
#include <cstdio>
#include <string>

#include "cli/reports/file_report.h"
#include "cli/reports/take_report.h"
#include "cli/reports/text/human_numbers.h"
#include "cli/reports/text/json.h"
#include "cli/terminal/terminal_text.h"

namespace vorlandix::cli {
namespace {

// A rate of 0 gives 0.0: a division would make infinity or NaN, which JSON cannot hold. 72000
// frames at 48000 Hz give 1.5.
double Seconds(const WavDescription& format, uint64_t frames) {
  return format.fmt.sampleRate == 0
             ? 0.0
             : static_cast<double>(frames) / static_cast<double>(format.fmt.sampleRate);
}

// Empty means that no timecode can be given. TextInput then leaves out the brackets and JsonInput
// writes null, so neither prints a made-up start.
std::string StartTimecode(const PlannedInput& input) {
  return input.facts.hasTimeReference
             ? Timecode(input.facts.timeReference, input.description.fmt.sampleRate,
                        input.facts.timecodeRate)
             : std::string();
}

std::string JsonOrNull(const std::string& text) {
  return text.empty() ? "null" : JsonString(text);
}

// With both kinds kept this reads "bext from a.wav, iXML of the merged tracks"; with neither,
// "none". The bext is credited to the first input, so a plan with keptBext set must have one.
std::string MetadataText(const MergePlan& plan) {
  std::string metadata = plan.keptBext ? "bext from " + plan.inputs.front().path : "";
  if (plan.mergedIxml) {
    metadata += std::string(metadata.empty() ? "" : ", ") + "iXML of the merged tracks";
  }
  return metadata.empty() ? "none" : metadata;
}

// `i` counts from 0 and is shown from 1, while `channel` already counts from 1: it is the first
// output channel this input fills, worked out by PrintMergePlan.
std::string TextInput(const PlannedInput& input, size_t i, unsigned channel) {
  const WavDescription& d = input.description;
  const uint64_t frames = FrameCount(d, d.dataSize);
  std::string line = Printf("input %llu: %s: %s, %" PRIu64 " frames, %.3f s",
                            static_cast<unsigned long long>(i + 1), input.path.c_str(),
                            FormatSummary(d).c_str(), frames, Seconds(d, frames));
  if (input.facts.hasTimeReference) {
    std::string timecode = StartTimecode(input);
    line += Printf(", starts at %" PRIu64, input.facts.timeReference) +
            (timecode.empty() ? "" : " (" + timecode + ")");
  }
  if (!input.facts.fileSetIndex.empty()) {
    line += Printf(", file %s of %u of set %s", input.facts.fileSetIndex.c_str(),
                   unsigned{input.facts.totalFiles}, input.facts.familyUid.c_str());
  }
  // The last channel is inclusive, hence the -1: a stereo input that starts at channel 3 ends at 4
  // and reads "channels 3-4", while a mono one ends where it starts and reads "channel 3".
  const unsigned last = channel + d.fmt.channels - 1;
  return line + (channel == last ? Printf(", channel %u", channel)
                                 : Printf(", channels %u-%u", channel, last));
}

// Each key is written for each input, with null where the file gives no time reference, timecode
// or family, so a reader of the records need not test for absent keys. The path goes through
// PathToUtf8 here, while TextInput prints it as it stands.
std::string JsonInput(const PlannedInput& input, size_t i, unsigned channel) {
  const WavDescription& d = input.description;
  const uint64_t frames = FrameCount(d, d.dataSize);
  return Printf("{\"type\":\"input\",\"index\":%llu,\"path\":",
                static_cast<unsigned long long>(i + 1)) +
         JsonString(PathToUtf8(input.path.c_str())) +
         ",\"format\":" + JsonString(FormatSummary(d)) +
         ",\"container\":" + JsonString(ContainerName(d.container)) + "," + JsonSampleFields(d) +
         Printf(",\"dataSize\":%" PRIu64 ",\"frames\":%" PRIu64 ",\"duration\":%.6f", d.dataSize,
                frames, Seconds(d, frames)) +
         ",\"timeReference\":" +
         (input.facts.hasTimeReference ? Printf("%" PRIu64, input.facts.timeReference) : "null") +
         ",\"timecode\":" + JsonOrNull(StartTimecode(input)) +
         ",\"family\":" + JsonFamily(input.facts) +
         Printf(",\"firstChannel\":%u,\"lastChannel\":%u}", channel, channel + d.fmt.channels - 1);
}

// The sizes come from plan.format, not from a file, so this works before anything is written.
// metadataFrom speaks of the bext alone: a merge that keeps only the iXML has null there and
// mergedIxml true.
std::string JsonOutput(const MergePlan& plan, const std::string& output) {
  const WavDescription& format = plan.format;
  const uint64_t frames = FrameCount(format, format.dataSize);
  return "{\"type\":\"output\",\"path\":" + JsonString(PathToUtf8(output.c_str())) +
         ",\"format\":" + JsonString(FormatSummary(format)) +
         ",\"container\":" + JsonString(LayoutName(plan.output.layout)) + "," +
         JsonSampleFields(format) +
         Printf(",\"dataSize\":%" PRIu64 ",\"frames\":%" PRIu64 ",\"duration\":%.6f",
                format.dataSize, frames, Seconds(format, frames)) +
         ",\"metadataFrom\":" +
         (plan.keptBext ? JsonString(PathToUtf8(plan.inputs.front().path.c_str()))
                        : std::string("null")) +
         ",\"mergedIxml\":" + (plan.mergedIxml ? "true" : "false") + "}";
}

// The entries "1", "2" and "4" become "1, 2, 4"; no entries give an empty string.
std::string IndexList(const std::vector<std::string>& indexes) {
  std::string list;
  for (const std::string& index : indexes) {
    list += (list.empty() ? "" : ", ") + index;
  }
  return list;
}

// Call this only when report.hasFamily is set, since familyInput is used as an index at once.
// `uid` points into the plan's own string and holds as long as the plan is unchanged.
void ReportFamily(const MergePlan& plan, const FamilyReport& report, Reporter& reporter) {
  const std::vector<PlannedInput>& inputs = plan.inputs;
  const PlannedInput& family = inputs[report.familyInput];
  const char* uid = family.facts.familyUid.c_str();
  // The total is taken from the set's own first input, not from `family`, because each set may
  // state a different one. Indexes "1", "2" and "4" are passed as the count 3 and the list "1, 2,
  // 4".
  for (const IncompleteSet& set : report.incomplete) {
    reporter.Warn(Msg::kFileSetIncomplete, uid, unsigned{inputs[set.firstInput].facts.totalFiles},
                  static_cast<unsigned long long>(set.indexes.size()),
                  IndexList(set.indexes).c_str());
  }
  for (size_t i : report.otherFamily) {
    reporter.Warn(Msg::kOtherFamily, inputs[i].path.c_str(), inputs[i].facts.familyUid.c_str(), uid,
                  family.path.c_str());
  }
  for (const SameIndex& same : report.sameIndex) {
    reporter.Warn(Msg::kSameSetIndex, inputs[same.first].path.c_str(),
                  inputs[same.second].path.c_str(), inputs[same.first].facts.fileSetIndex.c_str(),
                  uid);
  }
  for (const SameTrack& same : report.sameTrack) {
    // The words for the track are a message of their own, so they follow the user's language
    // before they go into the warning. They stay in a local string because Warn takes a plain
    // pointer that must live through the call.
    std::string track =
        reporter.Format(same.named ? Msg::kTrackNamed : Msg::kTrackChannel, same.track.c_str());
    reporter.Warn(Msg::kSameTrack, inputs[same.first].path.c_str(),
                  inputs[same.second].path.c_str(), track.c_str());
  }
}

}  // namespace

// The steps do not depend on each other; their order is just the order in which the user reads the
// warnings. Arguments travel through C varargs, so strings need c_str() and counts need casts to
// the type that the message's format expects.
void ReportMergeWarnings(const MergePlan& plan, const MergeOutcome& outcome, Reporter& reporter) {
  const std::vector<PlannedInput>& inputs = plan.inputs;
  // A chunk too large to keep is left out; the merge goes on without it.
  for (const LeftOutChunk& chunk : plan.metadataLeftOut) {
    // The warning names the first input, so a plan that leaves chunks out must have at least one.
    // It gives the chunk's size and the limit side by side, both with grouped digits.
    reporter.Warn(Msg::kMetadataLeftOut, inputs.front().path.c_str(), MetadataChunkName(chunk.kind),
                  Grouped(chunk.size).c_str(), Grouped(kMaxKeptChunkBody).c_str());
  }
  for (size_t i : outcome.withoutSetIndex) {
    reporter.Warn(Msg::kNoSetIndex, inputs[i].path.c_str());
  }
  const FamilyReport& report = outcome.family;
  if (report.hasFamily) {
    ReportFamily(plan, report, reporter);
  }
  for (size_t i : report.otherTime) {
    // timeInput is read only inside the loop, so it need not be a valid index when otherTime is
    // empty.
    const PlannedInput& timed = inputs[report.timeInput];
    reporter.Warn(Msg::kTimeReferenceDiffers, inputs[i].path.c_str(),
                  static_cast<unsigned long long>(inputs[i].facts.timeReference),
                  timed.path.c_str(), static_cast<unsigned long long>(timed.facts.timeReference));
  }
}

void PrintMergePlan(const MergePlan& plan, const std::string& output, bool json) {
  // The first output channel of the current input. It moves on only after the line is made: inputs
  // of 2, 1 and 2 channels get 1-2, 3 and 4-5. The order of plan.inputs therefore decides the
  // numbers shown.
  unsigned channel = 1;
  for (size_t i = 0; i < plan.inputs.size(); ++i) {
    const PlannedInput& input = plan.inputs[i];
    std::string line = json ? JsonInput(input, i, channel) : TextInput(input, i, channel);
    std::printf("%s\n", line.c_str());
    channel += input.description.fmt.channels;
  }
  // JSON ends with the output object, which holds the metadata under its own keys; text needs a
  // separate metadata line below.
  if (json) {
    std::printf("%s\n", JsonOutput(plan, output).c_str());
    return;
  }
  const WavDescription& format = plan.format;
  const uint64_t frames = FrameCount(format, format.dataSize);
  std::printf("output: %s: %s, %s data bytes, %" PRIu64 " frames, %.3f s, %s\n", output.c_str(),
              LayoutName(plan.output.layout), Grouped(format.dataSize).c_str(), frames,
              Seconds(format, frames), FormatSummary(format).c_str());
  std::printf("metadata: %s\n", MetadataText(plan).c_str());
}

// Run this once the output is complete: container, sizes and duration are taken from the file's
// header as read now, and only the number of inputs comes from the plan.
void PrintMergeResult(const MergePlan& plan, const std::string& output) {
  WavDescription written;
  DescribeWav(output.c_str(), &written);
  uint64_t frames = FrameCount(written, written.dataSize);
  std::string line = "{\"type\":\"result\",\"path\":" + JsonString(PathToUtf8(output.c_str())) +
                     Printf(",\"merged\":true,\"inputs\":%llu,\"container\":",
                            static_cast<unsigned long long>(plan.inputs.size())) +
                     JsonString(ContainerName(written.container)) + "," +
                     JsonSampleFields(written) +
                     Printf(",\"dataSize\":%" PRIu64 ",\"frames\":%" PRIu64 ",\"duration\":%.6f}",
                            written.dataSize, frames, Seconds(written, frames));
  std::printf("%s\n", line.c_str());
}

}  // namespace vorlandix::cli
