// vorlandix-cli: the joiner's core from a terminal.
#include <new>
#include <stdexcept>

#include "cli/commands/arguments.h"
#include "cli/commands/commands.h"
#include "cli/terminal/interrupt.h"
#include "cli/terminal/system_names.h"

namespace {

using namespace vorlandix::cli;

int Run(int argc, char** argv, Language language) {
  std::vector<std::string> args;
  std::string refused;
  if (!ProgramArguments(argc, argv, &args, &refused)) {
    Reporter(language, false).Error(Msg::kNameNotCp932, refused.c_str());
    return kExitFailure;
  }
  Options options;
  int status = ParseArguments(args, language, &options);
  if (status != kParsed) {
    return status;
  }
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
  }
  return kExitFailure;
}

}  // namespace

// Memory that runs out ends the program with a message, never an abort: the exception is caught
// here, after it has unwound every frame, so that a join's unfinished output was deleted on the
// way (see OutputFile) and what held the memory is free again.
int main(int argc, char** argv) {
  HandleInterruptions();
  Language language = UserLanguage();
  try {
    return Run(argc, argv, language);
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  Reporter(language, false).Error(Msg::kOutOfMemory);
  return kExitFailure;
}
