// vorlandix-cli info [--json] FILE...: what the chunk walk makes of each file, in order, and what
// its recorder says of its take.
#include <cstdio>

#include "cli/commands/commands.h"
#include "cli/commands/inputs.h"
#include "cli/reports/file_report.h"
#include "cli/reports/take_report.h"

namespace vorlandix::cli {

// A name the system cannot take exactly is a file that cannot be used, with its reason, as a
// missing file is: its record names it in UTF-8, which holds it exactly.
int RunInfo(const Options& options, Reporter& reporter) {
  std::vector<std::string> names;
  std::vector<UnheldName> unheld;
  if (int status = GatherInputs(options, reporter, &names, &unheld); status != kExitOk) {
    return status;
  }
  int status = kExitOk;
  for (const std::string& name : names) {
    if (const UnheldName* lacking = FindUnheld(unheld, name)) {
      status = kExitFailure;
      std::string line = options.json ? UnheldJsonLine(lacking->utf8)
                                      : name + ": " + reporter.Format(Msg::kReasonNameNotCp932);
      std::printf("%s\n", line.c_str());
      continue;
    }
    WavDescription d;
    TakeFacts facts;
    DescribeWithTakeFacts(name.c_str(), &d, &facts);
    if (d.problem != WavProblem::kNone) {
      status = kExitFailure;
    }
    if (options.json) {
      std::printf("%s\n", JsonLine(name, d, facts).c_str());
      continue;
    }
    std::printf("%s\n", TextLine(name, d, reporter).c_str());
    for (const std::string& line : TakeLines(facts, d)) {
      std::printf("%s\n", line.c_str());
    }
  }
  return status;
}

}  // namespace vorlandix::cli
