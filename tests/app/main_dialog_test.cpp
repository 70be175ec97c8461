// The main dialog in this process, from the real resource: what its initialisation sets up and
// which commands it handles. What a person sees and does is tested from outside, end to end.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <shlobj.h>

#include <cstring>
#include <filesystem>

#include "app/dialog/main_dialog.h"
#include "app/loop/loop_registry.h"
#include "app/loop/message_pump.h"
#include "app/window/module_state.h"
#include "res/resource_ids.h"
#include "tests/common/temp_dir.h"
#include "tests/common/wav_builder.h"
#include "tests/support/pickers/dialog_driver.h"

namespace vorlandix {
namespace {

using testing::WriteWav;

class MainDialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitCommonControls();
    Module().Init(GetModuleHandleA(nullptr));
    CreateProcessRegistry();
  }
  static void TearDownTestSuite() {
    DestroyProcessRegistry();
    Module().Term();
  }

  void SetUp() override {
    ProcessRegistry()->Register(GetCurrentThreadId(), &pump_);
    Module().QueueForCreation(&dialog_);
    window_ = CreateDialogParamA(Module().instance(), MAKEINTRESOURCEA(IDD_MAIN), nullptr,
                                 DialogBase::StartDialogProc, 0);
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override {
    if (IsWindow(window_)) {
      DestroyWindow(window_);
    }
    ProcessRegistry()->Unregister(GetCurrentThreadId());
  }

  // Whether the dialog handled a command: its dialog procedure returns TRUE for a handled
  // command (its result stored as the message result) and FALSE for one left to the default.
  bool Handles(int id, int code) {
    auto procedure = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(window_, DWLP_DLGPROC));
    return procedure(window_, WM_COMMAND, MAKEWPARAM(id, code), 0) == TRUE;
  }

  MessagePump pump_;
  MainDialog dialog_;
  HWND window_ = nullptr;
};

TEST_F(MainDialogTest, InitialisationSetsUpIconsPumpProgressAndDrops) {
  EXPECT_NE(SendMessageA(window_, WM_GETICON, ICON_BIG, 0), 0);
  EXPECT_NE(SendMessageA(window_, WM_GETICON, ICON_SMALL, 0), 0);
  ASSERT_EQ(pump_.Filters().Count(), 1);
  EXPECT_EQ(pump_.Filters().At(0), static_cast<PreTranslateClient*>(&dialog_));
  ASSERT_EQ(pump_.IdleClients().Count(), 1);
  EXPECT_EQ(pump_.IdleClients().At(0), static_cast<IdleClient*>(&dialog_));
  PBRANGE range{};
  SendDlgItemMessageA(window_, IDC_PROGRESS, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
  EXPECT_EQ(range.iLow, 0);
  EXPECT_EQ(range.iHigh, 65535);
  auto acceptsDrops = [&](int id) {
    return (GetWindowLongA(GetDlgItem(window_, id), GWL_EXSTYLE) & WS_EX_ACCEPTFILES) != 0;
  };
  EXPECT_TRUE(acceptsDrops(IDC_FOUND_LIST));
  EXPECT_FALSE(acceptsDrops(IDC_JOIN_LIST));
  EXPECT_EQ(GetWindowLongA(window_, GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0) << "only the found list";
}

struct CommandCase {
  int id;
  int code;
  bool handled;
};

TEST_F(MainDialogTest, CommandTableHandlesExactlyTheListedNotifications) {
  const CommandCase cases[] = {
      {IDOK, 0, true},
      {IDOK, 5, true},
      {IDC_FOUND_LIST, LBN_SELCHANGE, true},
      {IDC_FOUND_LIST, LBN_DBLCLK, true},
      {IDC_FOUND_LIST, LBN_SETFOCUS, false},
      {IDC_FOUND_LIST, LBN_KILLFOCUS, false},
      {IDC_JOIN_LIST, LBN_DBLCLK, true},
      {IDC_JOIN_LIST, LBN_SELCHANGE, false},
      {IDC_CLEAR_BUTTON, BN_CLICKED, true},
      {IDC_CLEAR_BUTTON, 1, false},
      {IDC_FOLDER_BUTTON, 1, false},
      {IDC_JOIN_BUTTON, 1, false},
      {IDC_FORMAT_TEXT, EN_CHANGE, false},
      {IDC_SIZE_TEXT, 0, false},
      {4242, 0, false},
  };
  for (const CommandCase& c : cases) {
    EXPECT_EQ(Handles(c.id, c.code), c.handled) << "id " << c.id << " code " << c.code;
  }
  EXPECT_TRUE(IsWindow(window_)) << "none of these closes the dialog";
}

TEST_F(MainDialogTest, CancelDestroysTheWindowThenPostsQuitWithTwo) {
  SendMessageA(window_, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
  EXPECT_FALSE(IsWindow(window_));
  EXPECT_EQ(dialog_.window(), nullptr);
  MSG message;
  ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(message.wParam, 2u);
}

// A drop as the shell delivers it: a movable global block with the wide paths, each ended by
// a zero, and one more zero at the end.
HDROP MakeDrop(const std::vector<std::wstring>& paths) {
  size_t chars = 1;
  for (const std::wstring& path : paths) {
    chars += path.size() + 1;
  }
  HGLOBAL block = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
  auto* files = static_cast<DROPFILES*>(GlobalLock(block));
  files->pFiles = sizeof(DROPFILES);
  files->fWide = TRUE;
  auto* next = reinterpret_cast<wchar_t*>(files + 1);
  for (const std::wstring& path : paths) {
    std::memcpy(next, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
    next += path.size() + 1;
  }
  GlobalUnlock(block);
  return static_cast<HDROP>(block);
}

std::vector<std::string> ListTexts(HWND list) {
  std::vector<std::string> texts;
  int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char text[260] = "";
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    texts.push_back(text);
  }
  return texts;
}

// "ü" has no counterpart in code page 932; its ANSI look-alike "u.wav" names another file. The
// drop lists that file and the Japanese name once each, and never the look-alike.
TEST_F(MainDialogTest, DropSkipsNamesThatCodePage932CannotHold) {
  testing::TempDir dir;
  WriteWav(dir.path() / L"\u00fc.wav", 100);
  WriteWav(dir.path() / L"u.wav", 300);
  WriteWav(dir.path() / L"\u65e5\u672c.wav", 50);
  std::vector<std::wstring> dropped = {(dir.path() / L"\u00fc.wav").wstring(),
                                       (dir.path() / L"u.wav").wstring(),
                                       (dir.path() / L"\u65e5\u672c.wav").wstring()};
  SendMessageA(window_, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(dropped)), 0);
  std::string folder = dir.path().string() + "\\";  // an ASCII folder: the same in every form
  EXPECT_EQ(ListTexts(GetDlgItem(window_, IDC_FOUND_LIST)),
            (std::vector<std::string>{folder + "u.wav", folder + "日本.wav"}));
}

// A drop from a program that hands over ANSI names: the block holds code page 932 bytes.
HDROP MakeAnsiDrop(const std::vector<std::string>& paths) {
  size_t bytes = 1;
  for (const std::string& path : paths) {
    bytes += path.size() + 1;
  }
  HGLOBAL block = GlobalAlloc(GHND, sizeof(DROPFILES) + bytes);
  auto* files = static_cast<DROPFILES*>(GlobalLock(block));
  files->pFiles = sizeof(DROPFILES);
  files->fWide = FALSE;
  auto* next = reinterpret_cast<char*>(files + 1);
  for (const std::string& path : paths) {
    std::memcpy(next, path.c_str(), path.size() + 1);
    next += path.size() + 1;
  }
  GlobalUnlock(block);
  return static_cast<HDROP>(block);
}

std::wstring WideFromAnsi(const std::string& ansi) {
  std::wstring wide(ansi.size(), L'\0');
  wide.resize(
      static_cast<size_t>(MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()),
                                              &wide[0], static_cast<int>(wide.size()))));
  return wide;
}

// Wide and ANSI drops list the same usable files in drop order; a name of 260 or more
// characters is skipped, whatever the form.
TEST_F(MainDialogTest, WideAndAnsiDropsListTheirFilesInOrder) {
  testing::TempDir dir;
  std::string folder = dir.path().string() + "\\";
  std::vector<std::string> names;
  for (int i = 0; i < 40; ++i) {
    names.push_back(folder + "日本" + std::to_string(39 - i) + ".wav");
    WriteWav(WideFromAnsi(names.back()), static_cast<size_t>(i) * 4);
  }
  std::vector<std::string> dropped = names;
  dropped.insert(dropped.begin() + 7, folder + std::string(260, 'a') + ".wav");
  std::vector<std::wstring> wide;
  for (const std::string& name : dropped) {
    wide.push_back(WideFromAnsi(name));
  }
  HWND found = GetDlgItem(window_, IDC_FOUND_LIST);
  SendMessageA(window_, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeAnsiDrop(dropped)), 0);
  EXPECT_EQ(ListTexts(found), names);
  SendMessageA(window_, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(wide)), 0);
  EXPECT_EQ(ListTexts(found), names);
}

// While a join runs only paint messages are dispatched; a drop that arrives meanwhile is lost,
// and its handle released.
TEST_F(MainDialogTest, DropsDuringAJoinAreReleased) {
  HDROP drop = MakeDrop({L"C:\\x.wav"});
  ASSERT_NE(GlobalSize(drop), 0u);
  PostMessageA(GetDlgItem(window_, IDC_FOUND_LIST), WM_DROPFILES, reinterpret_cast<WPARAM>(drop),
               0);
  PumpPaintMessagesOnly();
  EXPECT_EQ(GlobalSize(drop), 0u) << "DragFinish frees the drop's block";
  EXPECT_EQ(SendDlgItemMessageA(window_, IDC_FOUND_LIST, LB_GETCOUNT, 0, 0), 0);
}

LRESULT CALLBACK RefuseEveryWindow(int code, WPARAM wParam, LPARAM lParam) {
  return code == HCBT_CREATEWND ? 1 : CallNextHookEx(nullptr, code, wParam, lParam);
}

// Only Yes replaces: No, and a question box that could not be shown at all, are no consent.
TEST_F(MainDialogTest, OverwriteQuestionConsentsOnlyWithYes) {
  DialogJoinServices services(window_);
  for (int answer : {IDYES, IDNO}) {
    testing::DialogDriver driver(
        [answer](HWND box) { PostMessageA(box, WM_COMMAND, static_cast<WPARAM>(answer), 0); });
    EXPECT_EQ(services.ConfirmOverwrite(), answer == IDYES);
    EXPECT_TRUE(driver.Seen());
    EXPECT_FALSE(driver.Abandoned());
  }
  HHOOK hook = SetWindowsHookExA(WH_CBT, RefuseEveryWindow, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  bool consented = services.ConfirmOverwrite();
  UnhookWindowsHookEx(hook);
  EXPECT_FALSE(consented) << "the box failed";
}

}  // namespace
}  // namespace vorlandix
