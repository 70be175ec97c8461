// vorlandix-cli join -o OUT [--force] [--rf64 | --no-rf64] [--ignore-length] [--keep-metadata]
// [--cue] FILE...: every input is described once, checked against the first one, and the join
// engine copies them into OUT, as fast as the machine allows. Every message goes to stderr.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/rules/list_rules.h"
#include "cli/commands.h"
#include "cli/fast_copier.h"
#include "cli/file_report.h"
#include "cli/inputs.h"
#include "cli/join_extras.h"
#include "cli/progress_bar.h"
#include "cli/terminal_services.h"
#include "wav/join.h"

namespace vorlandix::cli {
namespace {

struct Input {
  std::string path;
  WavDescription description;
};

// Describes every input once. False, after naming each unusable file and its reason, and each
// file whose format differs from the first one's, with both formats.
bool CheckInputs(const std::vector<std::string>& names, const Options& options, Reporter& reporter,
                 std::vector<Input>* inputs) {
  bool usable = true;
  bool unfinalized = false;
  for (const std::string& name : names) {
    if (name.size() > kMaxPathBytes) {
      reporter.Error(Msg::kPathTooLong, name.c_str(), static_cast<unsigned>(kMaxPathBytes));
      usable = false;
      continue;
    }
    Input input{name, {}};
    DescribeWav(name.c_str(), &input.description);
    const WavDescription& d = input.description;
    if (!JoinableFile(d, options.ignoreLength)) {
      reporter.Error(Msg::kNotUsable, name.c_str(), reporter.Reason(d).c_str());
      unfinalized = unfinalized || d.problem == WavProblem::kUnfinalized;
      usable = false;
      continue;
    }
    if (!inputs->empty() && !SameSamples(d, inputs->front().description)) {
      const Input& first = inputs->front();
      reporter.Error(Msg::kFormatMismatch, name.c_str(), FormatSummary(d).c_str(),
                     first.path.c_str(), FormatSummary(first.description).c_str());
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

// The data offset modulo kDataAlignment that most of the inputs' data bytes have: with the
// output's data there too, the kernel copies those inputs at full speed.
int32_t CommonDataOffset(const std::vector<Input>& inputs, const JoinRequest& request) {
  std::map<int32_t, uint64_t> bytes;
  for (size_t i = 0; i < inputs.size(); ++i) {
    bytes[static_cast<int32_t>(inputs[i].description.dataOffset % kDataAlignment)] +=
        request.entries[i].recordedSize;
  }
  auto most = std::max_element(bytes.begin(), bytes.end(),
                               [](const auto& a, const auto& b) { return a.second < b.second; });
  return most->first;
}

// False, after saying why, when what --keep-metadata or --cue need cannot be had.
bool MakeRequest(const std::vector<Input>& inputs, const Options& options, Reporter& reporter,
                 JoinRequest* request) {
  for (const Input& input : inputs) {
    uint64_t size = JoinableDataSize(input.description, options.ignoreLength);
    request->entries.push_back({input.path, size});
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
  std::vector<Input> inputs;
  if (!CheckInputs(names, options, reporter, &inputs)) {
    return kExitFailure;
  }
  JoinRequest request{};
  if (!MakeRequest(inputs, options, reporter, &request)) {
    return kExitFailure;
  }
  ProgressBar bar(stderr, request.estimatedDataSize);
  reporter.SetProgressBar(&bar);
  const char* container = request.wide.layout == HeaderLayout::kRf64 ? "RF64" : "RIFF";
  TerminalServices services(options, reporter, bar, [&] {
    reporter.Note(Msg::kCompleted, inputs.size(), options.output.c_str(), container);
  });
  std::unique_ptr<BlockCopier> copier = MakeFastCopier();
  bool joined = JoinWavs(request, services, *copier);
  reporter.SetProgressBar(nullptr);
  return joined ? kExitOk : kExitFailure;
}

}  // namespace vorlandix::cli
