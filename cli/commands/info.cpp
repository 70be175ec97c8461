// vorlandix-cli info [--json] FILE...: what the chunk walk makes of each file, in order.
#include <cstdio>

#include "cli/commands/commands.h"
#include "cli/commands/inputs.h"
#include "cli/reports/file_report.h"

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
