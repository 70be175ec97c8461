#pragma once
// vorlandix-cli's command line, one parser for every command: options anywhere, --opt=value
// and --opt value, -- ends the options, --help on each command, --version.
#include <string>
#include <vector>

#include "cli/reports/reporter.h"
#include "cli/terminal/system_names.h"
#include "wav/plan/join_plan.h"

namespace vorlandix::cli {

enum class Command { kInfo, kScan, kJoin, kMerge, kSplit };
// join: as given or on the recorder's clock; merge: as given or in the iXML file set's order.
enum class InputOrder { kGiven, kTime, kSet };

// An input file named on the command line, or a --list file of such names ("-": standard input).
struct InputName {
  bool list;
  std::string name;
};

// Where split cuts: by channels (each alone, or the groups of --tracks) or in time (at the
// given times, at the cue points, at equal lengths, or under a size). Exactly one is given.
struct SplitOptions {
  bool channels = false;
  std::string tracks;  // "1-2,3,4"
  std::string at;      // "90.5,00:03:00.000,48000s"
  bool atCues = false;
  std::string every;
  std::string maxSize;
  bool noMetadata = false;  // bare headers: no bext, iXML, LIST/INFO or markers
};

struct Options {
  Command command = Command::kInfo;
  bool quiet = false;
  bool json = false;
  bool paths = false;  // scan: the usable paths alone
  bool force = false;
  bool ignoreLength = false;
  // join: the first input's bext, iXML and LIST/INFO chunks; merge: its bext and an iXML of the
  // merged tracks. --no-metadata writes the bare header.
  bool keepMetadata = true;
  bool cue = false;         // join: a named cue point where each input begins
  bool dryRun = false;      // join and merge: print the plan, write nothing
  bool continuous = false;  // join: refuse inputs that do not follow each other on their clock
  InputOrder order = InputOrder::kGiven;
  ContainerChoice container = ContainerChoice::kWhenNeeded;
  std::string output;  // "-": standard output; split: the parts' name pattern
  SplitOptions split;
  std::string folder;
  std::vector<InputName> inputs;  // in the order they were given
  // The arguments the system cannot take exactly, each a file name among the inputs.
  std::vector<UnheldName> unheld;
};

constexpr int kParsed = -1;

// Returns kParsed, or the exit status when the program ends here: 0 after --help or --version
// (printed on stdout), 2 after a usage error (reported, naming the offending argument).
int ParseArguments(const std::vector<std::string>& args, Language language, Options* options);

}  // namespace vorlandix::cli
