#pragma once
// vorlandix-cli's command line, one parser for every command: options anywhere, --opt=value
// and --opt value, -- ends the options, --help on each command, --version.
#include <string>
#include <vector>

#include "cli/reporter.h"
#include "wav/join_plan.h"

namespace vorlandix::cli {

enum class Command { kInfo, kScan, kJoin, kMerge };
enum class InputOrder { kGiven, kSet };

struct Options {
  Command command = Command::kInfo;
  bool quiet = false;
  bool json = false;
  bool paths = false;  // scan: the usable paths alone
  bool force = false;
  bool ignoreLength = false;
  bool keepMetadata = false;  // join: the first input's bext, iXML and LIST/INFO chunks
  bool cue = false;           // join: a named cue point where each input begins
  ContainerChoice container = ContainerChoice::kWhenNeeded;
  bool dryRun = false;                    // merge: the plan alone, nothing written
  InputOrder order = InputOrder::kGiven;  // merge: the inputs' order in the output
  std::string output;
  std::string folder;
  std::vector<std::string> files;
  std::vector<std::string> lists;  // files of input names; "-" is standard input
};

constexpr int kParsed = -1;

// Returns kParsed, or the exit status when the program ends here: 0 after --help or --version
// (printed on stdout), 2 after a usage error (reported, naming the offending argument).
int ParseArguments(const std::vector<std::string>& args, Language language, Options* options);

}  // namespace vorlandix::cli
