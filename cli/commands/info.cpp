// vorlandix-cli info [--json] FILE...: what the chunk walk makes of each file, in order, and what
// its recorder says of its take.
#include <cstdio>

#include "cli/commands/commands.h"
#include "cli/commands/inputs.h"
#include "cli/reports/file_report.h"
#include "cli/reports/take_report.h"

namespace vorlandix::cli {

int RunInfo(const Options& options, Reporter& reporter) {
  std::vector<std::string> names;
  if (int status = GatherInputs(options, reporter, &names); status != kExitOk) {
    return status;
  }
  int status = kExitOk;
  for (const std::string& name : names) {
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
