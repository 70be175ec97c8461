// vorlandix-cli merge -o OUT [-f] [-n] [--json] [--no-metadata] [--order given|set]
// [--rf64 | --no-rf64] FILE...: the tracks of one take, frame by frame, in one file of all their
// channels. Every input is described once; the plan, made in wav/, says what differs and where the
// tracks are not one whole family of the recorder's; the merge writer does the rest.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/commands/commands.h"
#include "cli/commands/inputs.h"
#include "cli/commands/terminal_services.h"
#include "cli/reports/merge_report.h"
#include "cli/terminal/progress_bar.h"
#include "cli/terminal/system_names.h"
#include "support/files/file_probe.h"
#include "wav/engine/merge.h"

namespace vorlandix::cli {
namespace {

std::string SampleText(const WavDescription& d, const Reporter& reporter) {
  return reporter.Format(Msg::kSampleText, unsigned{ValidBits(d)},
                         d.fmt.kind == SampleKind::kFloat ? "float" : "PCM",
                         unsigned{SampleBytes(d)});
}

void ReportDifferent(const MergePlan& plan, const MergeDifferent& different, Reporter& reporter) {
  const PlannedInput& first = plan.inputs.front();
  const PlannedInput& other = plan.inputs[different.input];
  const WavDescription& a = first.description;
  const WavDescription& b = other.description;
  const char* name = other.path.c_str();
  const char* firstName = first.path.c_str();
  switch (different.difference) {
    case MergeDifference::kRate:
      reporter.Error(Msg::kRateDiffers, name, unsigned{b.fmt.sampleRate}, firstName,
                     unsigned{a.fmt.sampleRate});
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

// False, after saying why, when the inputs cannot make one file.
bool MakePlan(const std::vector<PlannedInput>& inputs, const Options& options, Reporter& reporter,
              MergePlan* plan) {
  MergePlanOptions merge;
  merge.setOrder = options.order == InputOrder::kSet;
  merge.keepMetadata = options.keepMetadata;
  merge.container = options.container;
  MergeOutcome outcome = PlanMerge(inputs, merge, plan);
  if (outcome.fault != MergeFault::kFewerThanTwo && outcome.fault != MergeFault::kDifferent) {
    ReportMergeWarnings(*plan, outcome, reporter);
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
    case MergeFault::kByteRateTooLarge:
      reporter.Error(Msg::kByteRateTooLarge, static_cast<unsigned long long>(outcome.byteRate));
      return false;
    case MergeFault::kMetadataUnreadable:
      reporter.Error(Msg::kNotUsable, plan->inputs.front().path.c_str(),
                     reporter.Format(Msg::kReasonUnreadable).c_str());
      return false;
  }
  return false;
}

}  // namespace

int RunMerge(const Options& options, Reporter& reporter) {
  std::vector<std::string> names;
  if (int status = GatherInputs(options, reporter, &names); status != kExitOk) {
    return status;
  }
  // Refused at once, before thousands of files are described in vain.
  if (names.size() > static_cast<size_t>(SpareDescriptors())) {
    reporter.Error(Msg::kMergeTooManyInputs, names.size(), SpareDescriptors(), OpenFileLimit());
    return kExitFailure;
  }
  // A file whose facts cannot be read merges as one that has none.
  OpenInputs open;
  std::vector<PlannedInput> inputs;
  if (!DescribeInputs(names, {&WideJoinRule(false), {}}, reporter, open, &inputs)) {
    return kExitFailure;
  }
  MergePlan plan;
  if (!MakePlan(inputs, options, reporter, &plan)) {
    return kExitFailure;
  }
  if (options.dryRun) {
    PrintMergePlan(plan, options.output, options.json);
    return kExitOk;
  }
  if (options.output == "-") {
    plan.streamOutput = StandardOutputForData();
  }
  ProgressBar bar(stderr, plan.format.dataSize, !options.quiet);
  reporter.SetProgressBar(&bar);
  TerminalServices services(options, reporter, bar, [&] {
    reporter.Note(Msg::kMerged, plan.inputs.size(), options.output.c_str(),
                  unsigned{plan.format.fmt.channels}, LayoutName(plan.output.layout));
  });
  bool merged = MergeWavs(plan, services);
  reporter.SetProgressBar(nullptr);
  if (merged && options.json && plan.streamOutput < 0) {
    PrintMergeResult(plan, options.output);
  }
  return merged ? kExitOk : kExitFailure;
}

}  // namespace vorlandix::cli
