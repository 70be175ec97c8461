// The folder scan under code page 932: a name with a character the code page lacks ("ü") has
// an ANSI look-alike ("u.wav") that names another file; the scan leaves such a name out and
// lists every other name, Japanese ones included, exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/rules/list_rules.h"
#include "tests/common/temp_dir.h"
#include "tests/common/wav_builder.h"

namespace vorlandix {
namespace {

using testing::WriteWav;

class SilentView final : public ListView {
 public:
  void SetFormatText(const std::string&) override {}
  void SetSizeText(const std::string&) override {}
  void ShowMessage(const char*) override {}
};

TEST(FolderScanTest, LeavesOutNamesThatCodePage932CannotHold) {
  testing::TempDir dir;
  WriteWav(dir.path() / L"\u00fc.wav", 100);
  WriteWav(dir.path() / L"u.wav", 300);
  WriteWav(dir.path() / L"\u65e5\u672c.wav", 50);
  WriteWav(dir.path() / L"caf\u00e9 \u65e5\u672c.wav", 70);
  VectorStore found;
  VectorStore join;
  SilentView view;
  ListRules rules(found, join, view);
  rules.ScanFolder(dir.path().string());

  std::vector<VectorStore::Entry> entries = found.entries();
  std::sort(entries.begin(), entries.end(),
            [](const auto& x, const auto& y) { return x.path < y.path; });
  std::string folder = dir.path().string() + "/";
  EXPECT_EQ(entries,
            (std::vector<VectorStore::Entry>{{folder + "u.wav", 300}, {folder + "日本.wav", 50}}));
}

}  // namespace
}  // namespace vorlandix
