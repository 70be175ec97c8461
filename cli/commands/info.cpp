// vorlandix-cli info [--json] FILE...: what the chunk walk makes of each file, in order.
#include <cstdio>

#include "cli/commands/commands.h"
#include "cli/commands/inputs.h"
#include "cli/reports/file_report.h"

namespace vorlandix::cli {

int RunInfo(const Options& options, Reporter& reporter) {
  std::vector<std::string> names;
  if (int status = GatherInputs(options, reporter, &names); status != kExitOk) {
    return status;
  }
  int status = kExitOk;
  for (const std::string& name : names) {
    WavDescription d;
    DescribeWav(name.c_str(), &d);
    if (d.problem != WavProblem::kNone) {
      status = kExitFailure;
    }
    std::string line = options.json ? JsonLine(name, d) : TextLine(name, d, reporter);
    std::printf("%s\n", line.c_str());
  }
  return status;
}

}  // namespace vorlandix::cli
