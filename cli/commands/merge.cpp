// vorlandix-cli merge -o OUT [-f] [-n] [--keep-metadata] [--order given|set] [--rf64 | --no-rf64]
// FILE...: the tracks of one take, frame by frame, in one file of all their channels. Every
// input is described once; the plan, made in wav/, says what differs and where the tracks are
// not one whole family of the recorder's; the merge writer does the rest.
#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/commands/commands.h"
#include "cli/commands/inputs.h"
#include "cli/commands/terminal_services.h"
#include "cli/reports/file_report.h"
#include "cli/reports/json.h"
#include "cli/terminal/progress_bar.h"
#include "cli/terminal/system_names.h"
#include "support/files/path_limit.h"
#include "wav/engine/merge.h"

namespace vorlandix::cli {
namespace {

const char* ContainerText(HeaderLayout layout) {
  return layout == HeaderLayout::kRf64 ? "RF64" : "RIFF";
}

// Describes every input. False, after naming each file that cannot be used and why.
bool DescribeInputs(const std::vector<std::string>& names, Reporter& reporter,
                    std::vector<PlanInput>* inputs) {
  bool usable = true;
  for (const std::string& name : names) {
    if (name.size() > kMaxPathBytes) {
      reporter.Error(Msg::kPathTooLong, name.c_str(), static_cast<unsigned>(kMaxPathBytes));
      usable = false;
      continue;
    }
    PlanInput input{name, {}, {}};
    DescribeWav(name.c_str(), &input.description);
    if (!JoinableFile(input.description, false)) {
      reporter.Error(Msg::kNotUsable, name.c_str(), reporter.Reason(input.description).c_str());
      usable = false;
      continue;
    }
    // A file whose facts cannot be read merges as one that has none.
    ReadTakeFactsOf(name.c_str(), &input.description, &input.facts);
    inputs->push_back(input);
  }
  return usable;
}

std::string SampleText(const WavDescription& d, const Reporter& reporter) {
  return reporter.Format(Msg::kSampleText, unsigned{ValidBits(d)},
                         d.kind == SampleKind::kFloat ? "float" : "PCM", unsigned{SampleBytes(d)});
}

void ReportDifferent(const MergePlan& plan, const MergeDifferent& different, Reporter& reporter) {
  const PlanInput& first = plan.inputs.front();
  const PlanInput& other = plan.inputs[different.input];
  const WavDescription& a = first.description;
  const WavDescription& b = other.description;
  const char* name = other.path.c_str();
  const char* firstName = first.path.c_str();
  switch (different.difference) {
    case MergeDifference::kRate:
      reporter.Error(Msg::kRateDiffers, name, unsigned{b.sampleRate}, firstName,
                     unsigned{a.sampleRate});
      break;
    case MergeDifference::kSamples:
      reporter.Error(Msg::kSamplesDiffer, name, SampleText(b, reporter).c_str(), firstName,
                     SampleText(a, reporter).c_str());
      break;
    case MergeDifference::kFrames:
      reporter.Error(Msg::kFramesDiffer, name,
                     static_cast<unsigned long long>(FrameCount(b, b.dataSize)), firstName,
                     static_cast<unsigned long long>(FrameCount(a, a.dataSize)));
      break;
    case MergeDifference::kNone:
      break;
  }
}

// Warnings only: a merge of some tracks of a take, or of tracks of several, may be meant.
void ReportWarnings(const MergePlan& plan, const MergeOutcome& outcome, Reporter& reporter) {
  const std::vector<PlanInput>& inputs = plan.inputs;
  // A chunk too large to keep is left out; the merge goes on without it.
  for (const LeftOutChunk& chunk : plan.metadataLeftOut) {
    reporter.Note(Msg::kMetadataLeftOut, inputs.front().path.c_str(), MetadataChunkName(chunk.kind),
                  static_cast<unsigned long long>(chunk.size), unsigned{kMaxKeptChunkBody});
  }
  for (size_t i : outcome.withoutSetIndex) {
    reporter.Note(Msg::kNoSetIndex, inputs[i].path.c_str());
  }
  const FamilyReport& report = outcome.family;
  if (report.hasFamily) {
    const PlanInput& family = inputs[report.familyInput];
    for (uint32_t index : report.missing) {
      reporter.Note(Msg::kFamilyMemberMissing, family.facts.familyUid.c_str(), index,
                    family.facts.totalFiles);
    }
    for (size_t i : report.otherFamily) {
      reporter.Note(Msg::kOtherFamily, inputs[i].path.c_str(), inputs[i].facts.familyUid.c_str(),
                    family.facts.familyUid.c_str(), family.path.c_str());
    }
  }
  for (size_t i : report.otherTime) {
    const PlanInput& timed = inputs[report.timeInput];
    reporter.Note(Msg::kTimeReferenceDiffers, inputs[i].path.c_str(),
                  static_cast<unsigned long long>(inputs[i].facts.timeReference),
                  timed.path.c_str(), static_cast<unsigned long long>(timed.facts.timeReference));
  }
}

// False, after saying why, when the inputs cannot make one file.
bool MakePlan(const std::vector<PlanInput>& inputs, const Options& options, Reporter& reporter,
              MergePlan* plan) {
  MergePlanOptions merge;
  merge.setOrder = options.order == InputOrder::kSet;
  merge.keepMetadata = options.keepMetadata;
  merge.container = options.container;
  MergeOutcome outcome = PlanMerge(inputs, merge, plan);
  if (outcome.fault != MergeFault::kFewerThanTwo && outcome.fault != MergeFault::kDifferent) {
    ReportWarnings(*plan, outcome, reporter);
  }
  switch (outcome.fault) {
    case MergeFault::kNone:
      return true;
    case MergeFault::kFewerThanTwo:
      reporter.Error(Msg::kMergeFewerThanTwo);
      return false;
    case MergeFault::kDifferent:
      for (const MergeDifferent& different : outcome.different) {
        ReportDifferent(*plan, different, reporter);
      }
      return false;
    case MergeFault::kFrameTooLarge:
      reporter.Error(Msg::kFrameTooLarge, static_cast<unsigned long long>(outcome.frameBytes));
      return false;
    case MergeFault::kMetadataUnreadable:
      reporter.Error(Msg::kNotUsable, plan->inputs.front().path.c_str(),
                     reporter.Format(Msg::kReasonUnreadable).c_str());
      return false;
  }
  return false;
}

double Seconds(const WavDescription& format, uint64_t frames) {
  return format.sampleRate == 0
             ? 0.0
             : static_cast<double>(frames) / static_cast<double>(format.sampleRate);
}

// What the merge would write, on stdout, in the words of join's plan: each input with its
// format, frames, start on the recorder's clock, place in its file set and the channels it
// gives; the output; where the kept metadata come from.
void PrintPlan(const MergePlan& plan, const std::string& output) {
  unsigned channel = 1;
  for (size_t i = 0; i < plan.inputs.size(); ++i) {
    const PlanInput& input = plan.inputs[i];
    const WavDescription& d = input.description;
    const uint64_t frames = FrameCount(d, d.dataSize);
    std::string line = Printf("input %llu: %s: %s, %" PRIu64 " frames, %.3f s",
                              static_cast<unsigned long long>(i + 1), input.path.c_str(),
                              FormatSummary(d).c_str(), frames, Seconds(d, frames));
    if (input.facts.hasTimeReference) {
      line += Printf(", starts at %" PRIu64, input.facts.timeReference);
    }
    if (input.facts.fileSetIndex != 0) {
      line += Printf(", file %u of %u of set %s", unsigned{input.facts.fileSetIndex},
                     unsigned{input.facts.totalFiles}, input.facts.familyUid.c_str());
    }
    const unsigned last = channel + d.channels - 1;
    std::printf("%s, channels %u-%u\n", line.c_str(), channel, last);
    channel = last + 1;
  }
  const WavDescription& format = plan.format;
  const uint64_t frames = FrameCount(format, format.dataSize);
  std::printf("output: %s: %s, %" PRIu64 " data bytes, %" PRIu64 " frames, %.3f s, %s\n",
              output.c_str(), ContainerText(plan.layout), format.dataSize, frames,
              Seconds(format, frames), FormatSummary(format).c_str());
  std::printf("metadata: %s\n", plan.metadata.empty()
                                    ? "none"
                                    : ("bext, iXML from " + plan.inputs.front().path).c_str());
}

}  // namespace

int RunMerge(const Options& options, Reporter& reporter) {
  std::vector<std::string> names;
  if (int status = GatherInputs(options, reporter, &names); status != kExitOk) {
    return status;
  }
  std::vector<PlanInput> inputs;
  if (!DescribeInputs(names, reporter, &inputs)) {
    return kExitFailure;
  }
  MergePlan plan;
  if (!MakePlan(inputs, options, reporter, &plan)) {
    return kExitFailure;
  }
  if (options.dryRun) {
    PrintPlan(plan, options.output);
    return kExitOk;
  }
  if (options.output == "-") {
    plan.streamOutput = StandardOutputForData();
  }
  ProgressBar bar(stderr, plan.format.dataSize, !options.quiet);
  reporter.SetProgressBar(&bar);
  TerminalServices services(options, reporter, bar, [&] {
    reporter.Note(Msg::kMerged, plan.inputs.size(), options.output.c_str(),
                  unsigned{plan.format.channels}, ContainerText(plan.layout));
  });
  bool merged = MergeWavs(plan, services);
  reporter.SetProgressBar(nullptr);
  return merged ? kExitOk : kExitFailure;
}

}  // namespace vorlandix::cli
