// vorlandix-cli join -o OUT [options] FILE...: every input is described once, checked against
// the first one, and planned in wav/; --dry-run prints that plan, otherwise the join engine
// carries it out into OUT (or standard output), as fast as the machine allows. Every message
// goes to stderr; the plan and --json's records go to stdout.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/commands/commands.h"
#include "cli/commands/inputs.h"
#include "cli/commands/terminal_services.h"
#include "cli/reports/file_report.h"
#include "cli/reports/join_report.h"
#include "cli/reports/utf8.h"
#include "cli/terminal/progress_bar.h"
#include "cli/terminal/system_names.h"
#include "support/files/file_io.h"
#include "support/files/file_probe.h"
#include "support/files/path_limit.h"
#include "support/io/byte_source.h"
#include "support/io/fast_copier.h"
#include "wav/chunks/take_facts.h"
#include "wav/engine/join.h"

namespace vorlandix::cli {
namespace {

// The descriptors the inputs were described through, kept open for the join, so that each input
// is opened once for the whole command; as many as the system lets the process hold, the rest
// closed at once and opened again by the join. Closed when the command ends.
class OpenInputs {
 public:
  OpenInputs() : spare_(static_cast<size_t>(SpareDescriptors())) {}
  ~OpenInputs() {
    for (int fd : kept_) {
      FileClose(fd);
    }
  }
  OpenInputs(const OpenInputs&) = delete;
  OpenInputs& operator=(const OpenInputs&) = delete;

  // fd itself when it is kept, else 0 (and fd is closed).
  int Keep(int fd) {
    if (fd == 0) {
      return 0;
    }
    if (kept_.size() >= spare_) {
      FileClose(fd);
      return 0;
    }
    kept_.push_back(fd);
    return fd;
  }
  // A kept input that the join will not use.
  void Close(int fd) {
    auto at = std::find(kept_.begin(), kept_.end(), fd);
    if (fd != 0 && at != kept_.end()) {
      FileClose(fd);
      kept_.erase(at);
    }
  }

 private:
  size_t spare_;
  std::vector<int> kept_;
};

// Describes every input once. False, after naming each unusable file and its reason, and each
// file whose format differs from the first one's, with both formats.
bool CheckInputs(const std::vector<std::string>& names, const Options& options, Reporter& reporter,
                 OpenInputs& open, std::vector<PlanInput>* inputs) {
  const JoinRule& rule = WideJoinRule(options.ignoreLength);
  bool usable = true;
  bool unfinalized = false;
  for (const std::string& name : names) {
    if (name.size() > kMaxPathBytes) {
      reporter.Error(Msg::kPathTooLong, name.c_str(), static_cast<unsigned>(kMaxPathBytes));
      usable = false;
      continue;
    }
    PlanInput input{name, {}, {}};
    input.fd = open.Keep(DescribeWavOpen(name.c_str(), &input.description));
    const WavDescription& d = input.description;
    if (!rule.Joins(d)) {
      open.Close(input.fd);
      reporter.Error(Msg::kNotUsable, name.c_str(), reporter.Reason(d).c_str());
      unfinalized = unfinalized || d.problem == WavProblem::kUnfinalized;
      usable = false;
      continue;
    }
    if (!inputs->empty() && !rule.Matches(d, inputs->front().description)) {
      const PlanInput& first = inputs->front();
      reporter.Error(Msg::kFormatMismatch, name.c_str(), FormatSummary(d).c_str(),
                     first.path.c_str(), FormatSummary(first.description).c_str());
      open.Close(input.fd);
      usable = false;
      continue;
    }
    // Whole frames only: the rest would shift every later input's samples.
    uint64_t whole = rule.DataSize(d);
    if (d.problem == WavProblem::kNone && whole != d.dataSize) {
      reporter.Note(Msg::kPartialFrame, name.c_str(),
                    static_cast<unsigned long long>(d.dataSize - whole), unsigned{d.blockAlign});
    }
    // A recorder's facts that cannot be read leave the file without them: its samples can
    // still be joined, and a read that fails for good fails the join itself. They are read
    // through the descriptor the file was described through, where it is kept.
    if (input.fd != 0) {
      PositionedSource source(input.fd, input.description.fileLength);
      ReadTakeFacts(source, &input.description, &input.facts);
    } else {
      ReadTakeFactsOf(name.c_str(), &input.description, &input.facts);
    }
    inputs->push_back(input);
  }
  if (unfinalized) {
    reporter.Note(Msg::kUnfinalizedHint);
  }
  return usable;
}

// False, after saying why, when what --keep-metadata or --cue need cannot be had.
bool MakePlan(const std::vector<PlanInput>& inputs, const Options& options, Reporter& reporter,
              JoinPlan* plan) {
  WidePlanOptions wide;
  wide.ignoreLength = options.ignoreLength;
  wide.container = options.container;
  wide.keepMetadata = options.keepMetadata;
  wide.orderByTime = options.order == InputOrder::kTime;
  if (options.cue) {
    for (const PlanInput& input : inputs) {
      wide.cueLabels.push_back(ValidUtf8(NameLabel(input.path)));
    }
  }
  PlanOutcome outcome = PlanWideJoin(inputs, wide, plan);
  // A chunk too large to keep is left out; the join goes on without it.
  for (const LeftOutChunk& chunk : plan->metadataLeftOut) {
    reporter.Note(Msg::kMetadataLeftOut, inputs.front().path.c_str(), MetadataChunkName(chunk.kind),
                  static_cast<unsigned long long>(chunk.size), unsigned{kMaxKeptChunkBody});
  }
  switch (outcome.fault) {
    case PlanFault::kNone:
      return true;
    case PlanFault::kMetadataUnreadable:
      reporter.Error(Msg::kNotUsable, inputs.front().path.c_str(),
                     reporter.Format(Msg::kReasonUnreadable).c_str());
      return false;
    case PlanFault::kCueTooFar:
      reporter.Error(Msg::kCueTooFar, plan->entries[outcome.input].path.c_str(),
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
  std::vector<PlanInput> inputs;
  if (!CheckInputs(names, options, reporter, open, &inputs)) {
    return kExitFailure;
  }
  JoinPlan plan;
  if (!MakePlan(inputs, options, reporter, &plan)) {
    return kExitFailure;
  }
  bool refused = options.continuous && !Continuous(plan.continuity);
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
  const char* container = plan.layout == HeaderLayout::kRf64 ? "RF64" : "RIFF";
  TerminalServices services(options, reporter, bar, [&] {
    reporter.Note(Msg::kCompleted, inputs.size(), options.output.c_str(), container);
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
