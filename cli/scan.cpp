// vorlandix-cli scan DIR [--json]: the found list that picking the folder gives, one entry a
// line: the path and its recorded data size.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/rules/list_rules.h"
#include "cli/commands.h"
#include "cli/json.h"
#include "cli/terminal_text.h"

namespace vorlandix::cli {
namespace {

// A scan never shows anything: the view is there because the rules need one.
class NoView final : public ListView {
 public:
  void SetFormatText(const std::string&) override {}
  void SetSizeText(const std::string&) override {}
  void ShowMessage(const char*) override {}
};

}  // namespace

int RunScan(int argc, char** argv) {
  bool json = false;
  const char* folder = nullptr;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--json") == 0) {
      json = true;
    } else if (folder == nullptr) {
      folder = argv[i];
    } else {
      return kExitUsage;
    }
  }
  if (folder == nullptr) {
    return kExitUsage;
  }
  VectorStore found;
  VectorStore join;
  NoView view;
  ListRules(found, join, view).ScanFolder(folder);
  for (const VectorStore::Entry& entry : found.entries()) {
    if (json) {
      std::printf("{\"path\":%s,\"size\":%" PRIu32 "}\n",
                  JsonString(PathToUtf8(entry.path.c_str())).c_str(), entry.recordedSize);
    } else {
      std::printf("%s\t%" PRIu32 "\n", entry.path.c_str(), entry.recordedSize);
    }
  }
  return kExitOk;
}

}  // namespace vorlandix::cli
