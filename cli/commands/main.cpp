// vorlandix-cli: the joiner's core from a terminal.
#include <algorithm>
#include <new>
#include <stdexcept>

#include "cli/commands/arguments.h"
#include "cli/commands/commands.h"
#include "cli/terminal/interrupt.h"
#include "cli/terminal/system_names.h"
#include "support/files/file_probe.h"

namespace {

using namespace vorlandix::cli;

// An argument the system cannot take exactly that is not an input file's name: an output, a
// folder or a list of that name cannot be opened under it.
const UnheldName* UnheldBesideTheInputs(const Options& options,
                                        const std::vector<UnheldName>& unheld) {
  for (const UnheldName& name : unheld) {
    auto given = [&](bool list) {
      return std::any_of(options.inputs.begin(), options.inputs.end(), [&](const InputName& in) {
        return in.list == list && in.name == name.shown;
      });
    };
    if (!given(false) || given(true) || options.output == name.shown ||
        options.folder == name.shown) {
      return &name;
    }
  }
  return nullptr;
}

int Run(int argc, char** argv, Language language) {
  std::vector<std::string> args;
  std::vector<UnheldName> unheld;
  if (!ProgramArguments(argc, argv, &args, &unheld)) {
    Reporter(language, false).Error(Msg::kNameNotCp932, "");
    return kExitFailure;
  }
  Options options;
  int status = ParseArguments(args, language, &options);
  if (status != kParsed) {
    return status;
  }
  if (const UnheldName* name = UnheldBesideTheInputs(options, unheld)) {
    Reporter(language, false).Error(Msg::kNameNotCp932, name->shown.c_str());
    return kExitFailure;
  }
  options.unheld = unheld;
  Reporter reporter(language, options.quiet);
  RefusedLevelWarnings levelWarnings(reporter);
  switch (options.command) {
    case Command::kInfo:
      return RunInfo(options, reporter);
    case Command::kScan:
      return RunScan(options, reporter);
    case Command::kJoin:
      return EndStatus(RunJoin(options, reporter));
    case Command::kMerge:
      return EndStatus(RunMerge(options, reporter));
    case Command::kSplit:
      return EndStatus(RunSplit(options, reporter));
  }
  return kExitFailure;
}

}  // namespace

// Memory that runs out ends the program with a message, never an abort: the exception is caught
// here, after it has unwound every frame, so that a join's unfinished output was deleted on the
// way (see OutputFile) and what held the memory is free again.
int main(int argc, char** argv) {
  HandleInterruptions();
  vorlandix::RaiseOpenFileLimit();
  Language language = UserLanguage();
  try {
    return Run(argc, argv, language);
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  Reporter(language, false).Error(Msg::kOutOfMemory);
  return kExitFailure;
}
