// vorlandix-cli scan DIR [--json | --paths]: the folder's *.wav files in natural order, one a
// line, each path as the platform's users write it (on Windows ".\take_1.wav"). Text and JSON
// show every file, usable or not; --paths prints the joinable files alone, as UTF-8, the
// encoding --list reads. Names the system's code page cannot hold are counted in a warning:
// they cannot be opened by those names, and a silent gap in a recorder's takes would go unseen.
#include <algorithm>
#include <cstdio>

#include "cli/commands/commands.h"
#include "cli/reports/file_report.h"
#include "cli/terminal/terminal_text.h"
#include "support/folders/folder_scan.h"
#include "support/folders/natural_order.h"

namespace vorlandix::cli {

int RunScan(const Options& options, Reporter& reporter) {
  std::string cause;
  switch (FolderStateOf(options.folder, &cause)) {
    case FolderState::kReadable:
      break;
    case FolderState::kMissing:
      reporter.Error(Msg::kFolderMissing, options.folder.c_str());
      return kExitFailure;
    case FolderState::kNotAFolder:
      reporter.Error(Msg::kNotAFolder, options.folder.c_str());
      return kExitFailure;
    case FolderState::kUnreadable:
      reporter.Error(Msg::kFolderUnreadable, options.folder.c_str(), cause.c_str());
      return kExitFailure;
  }
  std::vector<std::string> names;
  size_t leftOut =
      ForEachWavName(options.folder, [&](const char* name) { names.emplace_back(name); });
  if (leftOut > 0) {
    reporter.Note(Msg::kNamesLeftOut, options.folder.c_str(), leftOut);
  }
  std::sort(names.begin(), names.end(), NaturalLess);
  for (const std::string& name : names) {
    std::string path = InFolder(options.folder, name);
    WavDescription d;
    TakeFacts facts;
    if (options.json) {
      DescribeWithTakeFacts(path.c_str(), &d, &facts);
    } else {
      DescribeWav(path.c_str(), &d);
    }
    if (options.paths) {
      if (d.problem == WavProblem::kNone) {
        std::printf("%s\n", PathToUtf8(path.c_str()).c_str());
      }
    } else {
      std::string line = options.json ? JsonLine(path, d, facts) : TextLine(path, d, reporter);
      std::printf("%s\n", line.c_str());
    }
  }
  return kExitOk;
}

}  // namespace vorlandix::cli
