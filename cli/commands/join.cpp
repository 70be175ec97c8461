// vorlandix-cli join -o OUT [options] FILE...: every input is described once, checked against
// the first one, and planned in wav/; --dry-run prints that plan, otherwise the join engine
// carries it out into OUT (or standard output), as fast as the machine allows. Every message
// goes to stderr; the plan and --json's records go to stdout.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/commands/commands.h"
#include "cli/commands/inputs.h"
#include "cli/commands/terminal_services.h"
#include "cli/reports/file_report.h"
#include "cli/reports/join_report.h"
#include "cli/reports/text/human_numbers.h"
#include "cli/reports/text/utf8.h"
#include "cli/terminal/progress_bar.h"
#include "cli/terminal/system_names.h"
#include "support/io/fast_copier.h"
#include "wav/engine/join.h"

namespace vorlandix::cli {
namespace {

// The wide rule's, and the first input's format: a file of another is named with both formats.
InputRules JoinInputRules(const Options& options, Reporter& reporter) {
  InputRules rules;
  rules.rule = &WideJoinRule(options.ignoreLength);
  rules.hintUnfinalized = true;
  rules.check = [&reporter, rule = rules.rule](const PlannedInput& input,
                                               const std::vector<PlannedInput>& before) {
    const WavDescription& d = input.description;
    const char* name = input.path.c_str();
    if (!before.empty() && !rule->Matches(d, before.front().description)) {
      const PlannedInput& first = before.front();
      reporter.Error(Msg::kFormatMismatch, name, FormatSummary(d).c_str(), first.path.c_str(),
                     FormatSummary(first.description).c_str());
      return false;
    }
    return true;
  };
  return rules;
}

// False, after saying why, when what --keep-metadata or --cue need cannot be had.
bool MakePlan(const std::vector<PlannedInput>& inputs, const Options& options, Reporter& reporter,
              JoinPlan* plan) {
  WidePlanOptions wide;
  wide.ignoreLength = options.ignoreLength;
  wide.container = options.container;
  wide.keepMetadata = options.keepMetadata;
  wide.orderByTime = options.order == InputOrder::kTime;
  if (options.cue) {
    wide.cueLabel = [](const PlannedInput& input) { return ValidUtf8(NameLabel(input.path)); };
  }
  PlanOutcome outcome = PlanWideJoin(inputs, wide, plan);
  // A chunk too large to keep is left out; the join goes on without it.
  for (const LeftOutChunk& chunk : plan->metadataLeftOut) {
    reporter.Warn(Msg::kMetadataLeftOut, plan->inputs[plan->metadataFrom].path.c_str(),
                  MetadataChunkName(chunk.kind), Grouped(chunk.size).c_str(),
                  Grouped(kMaxKeptChunkBody).c_str());
  }
  switch (outcome.fault) {
    case PlanFault::kNone:
      return true;
    case PlanFault::kMetadataUnreadable:
      reporter.Error(Msg::kNotUsable, plan->inputs.front().path.c_str(),
                     reporter.Format(Msg::kReasonUnreadable).c_str());
      return false;
    case PlanFault::kCueTooFar:
      reporter.Error(Msg::kCueTooFar, plan->inputs[outcome.input].path.c_str(),
                     static_cast<unsigned long long>(outcome.frame));
      return false;
    case PlanFault::kNoTimeReference:
      reporter.Error(Msg::kNoTimeReference, inputs[outcome.input].path.c_str(), "--order time");
      return false;
  }
  return false;
}

}  // namespace

int RunJoin(const Options& options, Reporter& reporter) {
  std::vector<std::string> names;
  if (int status = GatherInputs(options, reporter, &names); status != kExitOk) {
    return status;
  }
  OpenInputs open;
  std::vector<PlannedInput> inputs;
  if (!DescribeInputs(names, JoinInputRules(options, reporter), reporter, open, &inputs)) {
    return kExitFailure;
  }
  JoinPlan plan;
  if (!MakePlan(inputs, options, reporter, &plan)) {
    return kExitFailure;
  }
  bool refused = options.continuous && !Continuous(ContinuityOf(plan));
  ReportContinuity(plan, refused, reporter);
  if (refused) {
    reporter.Error(Msg::kNotContinuous);
    return kExitFailure;
  }
  if (options.dryRun) {
    PrintPlan(plan, options.output, options.json);
    return kExitOk;
  }
  bool toStream = options.output == "-";
  if (toStream) {
    plan.streamOutput = StandardOutputForData();
  }
  ProgressBar bar(stderr, plan.estimatedDataSize, !options.quiet);
  reporter.SetProgressBar(&bar);
  const char* container = LayoutName(plan.output.layout);
  TerminalServices services(options, reporter, bar, [&] {
    if (inputs.size() == 1) {
      reporter.Note(Msg::kCopied, inputs.front().path.c_str(), options.output.c_str(), container);
    } else {
      reporter.Note(Msg::kCompleted, inputs.size(), options.output.c_str(), container);
    }
  });
  std::unique_ptr<BlockCopier> copier = MakeFastCopier();
  bool joined = JoinWavs(plan, services, *copier);
  reporter.SetProgressBar(nullptr);
  if (joined && options.json && !toStream) {
    PrintResult(plan, options.output);
  }
  return joined ? kExitOk : kExitFailure;
}

}  // namespace vorlandix::cli
