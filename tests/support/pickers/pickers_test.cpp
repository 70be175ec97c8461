// The pickers on Wine's real folder picker and file dialogs, answered from a driver thread as a
// person would answer them: pick a folder, type a name, press OK or Cancel. While the picker is
// open the driver also moves the process's current directory, as browsing may do.
#include "support/pickers/pickers.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/binder/library_sets.h"
#include "support/binder/support_startup.h"
#include "tests/common/temp_dir.h"
#include "tests/support/pickers/dialog_driver.h"

namespace vorlandix {
namespace {

using testing::DialogDriver;
using testing::TempDir;

constexpr char kFolderPickerTitle[] = "フォルダーの参照";
constexpr char kSaveTitle[] = "名前を付けて保存";
constexpr char kOpenTitle[] = "開く";
constexpr int kFileNameBox = 0x47C;
constexpr int kFilterBox = 0x470;
constexpr char kWaveFilter[] = "WAVE File (*.wav)\0*.wav\0";
constexpr size_t kBufferSize = 400;
constexpr char kUntouched = 'x';

std::string CurrentDirectory() {
  char path[MAX_PATH] = "";
  GetCurrentDirectoryA(MAX_PATH, path);
  return path;
}

// What the caller's buffer must hold after a successful pick with this length.
std::vector<char> Expected(const std::string& path, uint32_t length) {
  std::vector<char> bytes(kBufferSize, kUntouched);
  size_t usable = std::min<size_t>(length, 260) - 1;
  for (size_t i = 0; i <= usable; ++i) {
    bytes[i] = i < usable && i < path.size() ? path[i] : '\0';
  }
  return bytes;
}

class PickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SupportStartup(), 1);
    SetCurrentDirectoryA(start_.path().string().c_str());
    before_ = CurrentDirectory();
  }
  void TearDown() override {
    SetCurrentDirectoryA("C:\\");
    SupportShutdown();
  }

  // Moves the current directory elsewhere, then presses the dialog's button.
  void Press(HWND dialog, int button) {
    SetCurrentDirectoryA(elsewhere_.path().string().c_str());
    PostMessageA(dialog, WM_COMMAND, button, 0);
  }

  std::vector<char> buffer_ = std::vector<char>(kBufferSize, kUntouched);
  TempDir start_;
  TempDir elsewhere_;
  TempDir chosen_;
  std::string before_;
};

// Selects the folder in the picker's tree; the tree may need a second try while it is still
// reading a folder on the way.
void SelectFolder(HWND picker, const std::string& path) {
  HWND tree = FindWindowExA(picker, nullptr, "SysTreeView32", nullptr);
  std::string name = path.substr(path.find_last_of('\\') + 1);
  for (int attempt = 0; attempt < 50; ++attempt) {
    SendMessageA(picker, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(path.c_str()));
    char text[MAX_PATH] = "";
    TVITEMA item{};
    item.mask = TVIF_TEXT;
    item.hItem = TreeView_GetSelection(tree);
    item.pszText = text;
    item.cchTextMax = MAX_PATH;
    if (item.hItem != nullptr && TreeView_GetItem(tree, &item) && name == text) {
      return;
    }
    Sleep(50);
  }
  ADD_FAILURE() << "the picker did not select " << path;
}

class FolderPickerLengthTest : public PickerTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(FolderPickerLengthTest, ReturnsTheChosenFolderCutToTheUsableLength) {
  const uint32_t length = GetParam();
  const std::string folder = chosen_.path().string();
  int result;
  {
    DialogDriver driver([&](HWND picker) {
      SelectFolder(picker, folder);
      Press(picker, IDOK);
    });
    result = BrowseForFolder(nullptr, buffer_.data(), length);
    ASSERT_TRUE(driver.Seen());
    EXPECT_EQ(driver.Title(), kFolderPickerTitle);
    EXPECT_FALSE(driver.Abandoned());
  }
  EXPECT_EQ(result, 1);
  EXPECT_EQ(buffer_, Expected(folder, length)) << std::string(buffer_.data());
  EXPECT_EQ(CurrentDirectory(), before_);
}

INSTANTIATE_TEST_SUITE_P(Lengths, FolderPickerLengthTest, ::testing::Values(260u, 400u, 10u, 3u));

TEST_F(PickerTest, CancelledFolderPickerLeavesBufferAndDirectory) {
  DialogDriver driver([&](HWND picker) { Press(picker, IDCANCEL); });
  EXPECT_EQ(BrowseForFolder(nullptr, buffer_.data(), 260), 0);
  EXPECT_TRUE(driver.Seen());
  EXPECT_EQ(buffer_, std::vector<char>(kBufferSize, kUntouched));
  EXPECT_EQ(CurrentDirectory(), before_);
}

// The computer itself can be chosen in the picker but has no file-system path.
TEST_F(PickerTest, FolderWithoutFileSystemPathIsRefused) {
  LPITEMIDLIST computer = nullptr;
  ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &computer), S_OK);
  DialogDriver driver([&](HWND picker) {
    SendMessageA(picker, BFFM_SETSELECTIONA, FALSE, reinterpret_cast<LPARAM>(computer));
    Press(picker, IDOK);
  });
  EXPECT_EQ(BrowseForFolder(nullptr, buffer_.data(), 260), 0);
  EXPECT_TRUE(driver.Seen());
  EXPECT_EQ(buffer_, std::vector<char>(kBufferSize, kUntouched));
  CoTaskMemFree(computer);
}

struct SaveCase {
  const char* name;
  const char* filter;
  const char* extension;
  const char* typed;
  std::vector<std::string> filterNames;
  const char* saved;
};

void PrintTo(const SaveCase& c, std::ostream* os) {
  *os << c.name;
}

std::vector<std::string> FilterNames(HWND dialog) {
  HWND box = GetDlgItem(dialog, kFilterBox);
  std::vector<std::string> names;
  LRESULT count = SendMessageA(box, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    char text[MAX_PATH] = "";
    SendMessageA(box, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    names.push_back(text);
  }
  return names;
}

class SaveDialogTest : public PickerTest, public ::testing::WithParamInterface<SaveCase> {};

// The save dialog takes a name that does not exist yet, completing it with the extension.
TEST_P(SaveDialogTest, ReturnsTheTypedNameWithItsExtension) {
  const SaveCase& c = GetParam();
  std::vector<std::string> filterNames;
  DialogDriver driver([&](HWND dialog) {
    filterNames = FilterNames(dialog);
    SetDlgItemTextA(dialog, kFileNameBox, chosen_.File(c.typed).c_str());
    Press(dialog, IDOK);
  });
  EXPECT_EQ(FileDialog(nullptr, 0, c.filter, c.extension, buffer_.data(), 260), 1);
  ASSERT_TRUE(driver.Seen());
  EXPECT_EQ(driver.Title(), kSaveTitle);
  EXPECT_EQ(filterNames, c.filterNames);
  EXPECT_EQ(buffer_, Expected(chosen_.File(c.saved), 260)) << std::string(buffer_.data());
}

INSTANTIATE_TEST_SUITE_P(
    Filters, SaveDialogTest,
    ::testing::Values(SaveCase{"Wave", kWaveFilter, "wav", "out", {"WAVE File (*.wav)"}, "out.wav"},
                      SaveCase{"Default", nullptr, nullptr, "out", {"All (*.*)"}, "out"}),
    [](const ::testing::TestParamInfo<SaveCase>& param) { return param.param.name; });

TEST_F(PickerTest, FileDialogCutsThePathToTheUsableLength) {
  DialogDriver driver([&](HWND dialog) {
    SetDlgItemTextA(dialog, kFileNameBox, chosen_.File("out.wav").c_str());
    Press(dialog, IDOK);
  });
  EXPECT_EQ(FileDialog(nullptr, 0, kWaveFilter, "wav", buffer_.data(), 10), 1);
  EXPECT_EQ(buffer_, Expected(chosen_.File("out.wav"), 10));
}

TEST_F(PickerTest, CancelledFileDialogLeavesTheBuffer) {
  DialogDriver driver([&](HWND dialog) { Press(dialog, IDCANCEL); });
  EXPECT_EQ(FileDialog(nullptr, 0, kWaveFilter, "wav", buffer_.data(), 260), 0);
  EXPECT_TRUE(driver.Seen());
  EXPECT_EQ(buffer_, std::vector<char>(kBufferSize, kUntouched));
}

// The open dialog takes an existing file, and answers a missing one with a message of its own
// instead of closing.
TEST_F(PickerTest, OpenDialogAcceptsOnlyExistingFiles) {
  testing::WriteBytes(chosen_.File("in.wav"), {'R'});
  {
    DialogDriver existing([&](HWND dialog) {
      SetDlgItemTextA(dialog, kFileNameBox, chosen_.File("in.wav").c_str());
      Press(dialog, IDOK);
    });
    EXPECT_EQ(FileDialog(nullptr, 1, kWaveFilter, "wav", buffer_.data(), 260), 1);
    ASSERT_TRUE(existing.Seen());
    EXPECT_EQ(existing.Title(), kOpenTitle);
    EXPECT_EQ(buffer_, Expected(chosen_.File("in.wav"), 260));
  }

  const DWORD testThread = GetCurrentThreadId();
  bool refused = false;
  std::vector<char> untouched(kBufferSize, kUntouched);
  buffer_ = untouched;
  DialogDriver missing([&](HWND dialog) {
    SetDlgItemTextA(dialog, kFileNameBox, chosen_.File("absent.wav").c_str());
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    if (HWND message = testing::WaitForDialog(testThread, dialog)) {
      refused = true;
      PostMessageA(message, WM_COMMAND, IDOK, 0);
    }
    Press(dialog, IDCANCEL);
  });
  EXPECT_EQ(FileDialog(nullptr, 1, kWaveFilter, "wav", buffer_.data(), 260), 0);
  EXPECT_TRUE(refused);
  EXPECT_EQ(buffer_, untouched);
}

// Nothing is shown, so nothing waits for an answer: a dialog would be cancelled by the driver
// after a while and be reported as seen.
TEST_F(PickerTest, ShortBuffersShowNothing) {
  DialogDriver driver([&](HWND dialog) { Press(dialog, IDCANCEL); });
  for (uint32_t length : {0u, 1u, 2u}) {
    EXPECT_EQ(BrowseForFolder(nullptr, buffer_.data(), length), 0) << length;
    EXPECT_EQ(FileDialog(nullptr, 0, nullptr, nullptr, buffer_.data(), length), 0) << length;
  }
  EXPECT_EQ(BrowseForFolder(nullptr, nullptr, 260), 0);
  EXPECT_EQ(FileDialog(nullptr, 0, nullptr, nullptr, nullptr, 260), 0);
  EXPECT_FALSE(driver.Seen());
  EXPECT_EQ(buffer_, std::vector<char>(kBufferSize, kUntouched));
}

TEST_F(PickerTest, UnboundSetsShowNothing) {
  DialogDriver driver([&](HWND dialog) { Press(dialog, IDCANCEL); });
  for (LibrarySet* set : std::vector<LibrarySet*>{&ComSet, &ShellSet}) {
    set->Release();
    EXPECT_EQ(BrowseForFolder(nullptr, buffer_.data(), 260), 0) << set->FileName();
    ASSERT_EQ(set->Bind(), 1);
  }
  CommonDialogSet.Release();
  EXPECT_EQ(FileDialog(nullptr, 0, nullptr, nullptr, buffer_.data(), 260), 0);
  EXPECT_EQ(FileDialog(nullptr, 1, nullptr, nullptr, buffer_.data(), 260), 0);
  ASSERT_EQ(CommonDialogSet.Bind(), 1);
  EXPECT_FALSE(driver.Seen());
  EXPECT_EQ(buffer_, std::vector<char>(kBufferSize, kUntouched));
}

}  // namespace
}  // namespace vorlandix
