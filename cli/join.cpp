// vorlandix-cli join -o OUT [--force] [--rf64 | --no-rf64] [--ignore-length] [--keep-metadata]
// [--cue] FILE...: every input is described once, checked against the first one, and the join
// engine copies them into OUT, as fast as the machine allows. Every message goes to stderr.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/rules/list_rules.h"
#include "cli/commands.h"
#include "cli/fast_copier.h"
#include "cli/file_report.h"
#include "cli/inputs.h"
#include "cli/join_extras.h"
#include "cli/progress_bar.h"
#include "support/file_io.h"
#include "support/file_probe.h"
#include "wav/data_placement.h"
#include "wav/join.h"

namespace vorlandix::cli {
namespace {

struct Input {
  std::string path;
  WavDescription description;
  int fd;  // the descriptor it was described through, or 0 (see OpenInputs)
};

// The descriptors the inputs were described through, kept open for the join, so that each input
// is opened once for the whole command; as many as the system lets the process hold, the rest
// closed at once and opened again by the join. Closed when the command ends.
class OpenInputs {
 public:
  OpenInputs() : spare_(SpareDescriptors()) {}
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

class TerminalServices final : public JoinServices {
 public:
  TerminalServices(const Options& options, Reporter& reporter, ProgressBar& bar, size_t inputs,
                   HeaderLayout layout)
      : options_(options), reporter_(reporter), bar_(bar), inputs_(inputs), layout_(layout) {}

  bool AskOutputPath(std::string* path) override {
    *path = options_.output;
    return true;
  }
  void ShowMessage(JoinMessage message) override {
    const char* output = options_.output.c_str();
    if (message == JoinMessage::kCompleted) {
      reporter_.Note(Msg::kCompleted, inputs_, output,
                     layout_ == HeaderLayout::kRf64 ? "RF64" : "RIFF");
      return;
    }
    reporter_.Error(JoinEndingMessage(message), output);
  }
  // Without --force the answer is No, and the user hears how to say yes.
  bool ConfirmOverwrite() override {
    if (!options_.force) {
      reporter_.Error(Msg::kOutputExists, options_.output.c_str());
    }
    return options_.force;
  }
  void SetProgress(int) override {}
  void AfterBlock(uint64_t copied) override { bar_.Update(copied); }

 private:
  const Options& options_;
  Reporter& reporter_;
  ProgressBar& bar_;
  size_t inputs_;
  HeaderLayout layout_;
};

// Describes every input once. False, after naming each unusable file and its reason, and each
// file whose format differs from the first one's, with both formats.
bool CheckInputs(const std::vector<std::string>& names, const Options& options, Reporter& reporter,
                 OpenInputs& open, std::vector<Input>* inputs) {
  bool usable = true;
  bool unfinalized = false;
  for (const std::string& name : names) {
    if (name.size() > kMaxPathBytes) {
      reporter.Error(Msg::kPathTooLong, name.c_str(), static_cast<unsigned>(kMaxPathBytes));
      usable = false;
      continue;
    }
    Input input{name, {}, 0};
    input.fd = open.Keep(DescribeWavOpen(name.c_str(), &input.description));
    const WavDescription& d = input.description;
    if (!JoinableFile(d, options.ignoreLength)) {
      open.Close(input.fd);
      reporter.Error(Msg::kNotUsable, name.c_str(), reporter.Reason(d).c_str());
      unfinalized = unfinalized || d.problem == WavProblem::kUnfinalized;
      usable = false;
      continue;
    }
    if (!inputs->empty() && !SameSamples(d, inputs->front().description)) {
      const Input& first = inputs->front();
      reporter.Error(Msg::kFormatMismatch, name.c_str(), FormatSummary(d).c_str(),
                     first.path.c_str(), FormatSummary(first.description).c_str());
      open.Close(input.fd);
      usable = false;
      continue;
    }
    inputs->push_back(input);
  }
  if (unfinalized) {
    reporter.Note(Msg::kUnfinalizedHint);
  }
  return usable;
}

// Where the output's data go: see data_placement.h.
int32_t CommonDataOffset(const std::vector<Input>& inputs, const JoinRequest& request) {
  std::vector<DataSpan> spans;
  for (size_t i = 0; i < inputs.size(); ++i) {
    spans.push_back({inputs[i].description.dataOffset, request.entries[i].recordedSize});
  }
  return PreferredDataOffset(spans);
}

// False, after saying why, when what --keep-metadata or --cue need cannot be had.
bool MakeRequest(const std::vector<Input>& inputs, const Options& options, Reporter& reporter,
                 JoinRequest* request) {
  for (const Input& input : inputs) {
    uint64_t size = JoinableDataSize(input.description, options.ignoreLength);
    request->entries.push_back({input.path, size, input.fd});
    request->estimatedDataSize += size;
  }
  const WavDescription& first = inputs.front().description;
  DecodeFormat(first.formatBody, &request->referenceFormat);
  WideJoin& wide = request->wide;
  wide.enabled = true;
  wide.format = first;
  wide.ignoreLength = options.ignoreLength;
  wide.dataOffsetWanted = CommonDataOffset(inputs, *request);
  if (!AddJoinExtras(options, reporter, request)) {
    return false;
  }
  // Decided before anything is written, from the sizes the inputs state and the chunks added.
  OutputHeader riff = WideJoinHeader(wide, request->estimatedDataSize, HeaderLayout::kRiff);
  bool needed = request->estimatedDataSize > MaxRiffData(riff);
  bool rf64 =
      options.rf64 == Rf64Choice::kAlways || (options.rf64 == Rf64Choice::kWhenNeeded && needed);
  wide.layout = rf64 ? HeaderLayout::kRf64 : HeaderLayout::kRiff;
  return true;
}

}  // namespace

int RunJoin(const Options& options, Reporter& reporter) {
  std::vector<std::string> names;
  if (!GatherInputs(options, reporter, &names)) {
    return kExitFailure;
  }
  OpenInputs open;
  std::vector<Input> inputs;
  if (!CheckInputs(names, options, reporter, open, &inputs)) {
    return kExitFailure;
  }
  JoinRequest request{};
  if (!MakeRequest(inputs, options, reporter, &request)) {
    return kExitFailure;
  }
  ProgressBar bar(stderr, request.estimatedDataSize);
  reporter.SetProgressBar(&bar);
  TerminalServices services(options, reporter, bar, inputs.size(), request.wide.layout);
  std::unique_ptr<BlockCopier> copier = MakeFastCopier();
  bool joined = JoinWavs(request, services, *copier);
  reporter.SetProgressBar(nullptr);
  return joined ? kExitOk : kExitFailure;
}

}  // namespace vorlandix::cli
