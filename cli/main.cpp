// vorlandix-cli: the joiner's core from a terminal.
#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/interrupt.h"
#include "cli/system_names.h"

int main(int argc, char** argv) {
  using namespace vorlandix::cli;
  HandleInterruptions();
  Language language = UserLanguage();
  std::vector<std::string> args;
  std::string refused;
  if (!ProgramArguments(argc, argv, &args, &refused)) {
    // The options are not parsed yet, so this message cannot honour a quiet setting and uses a
    // temporary reporter.
    Reporter(language, false).Error(Msg::kNameNotCp932, refused.c_str());
    return kExitFailure;
  }
  Options options;
  int status = ParseArguments(args, language, &options);
  // Any status but kParsed ends the program and is itself the exit status; options are used only
  // after kParsed.
  if (status != kParsed) {
    return status;
  }
  Reporter reporter(language, options.quiet);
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
  // Reached only when the command matches none of the cases.
  return kExitFailure;
}
