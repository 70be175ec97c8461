// The main dialog in this process, from the real resource: what its initialisation sets up and
// which commands it handles. What a person sees and does is tested from outside, end to end.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include "app/dialog/main_dialog.h"
#include "app/loop/loop_registry.h"
#include "app/loop/message_pump.h"
#include "app/window/module_state.h"
#include "res/resource_ids.h"

namespace vorlandix {
namespace {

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

}  // namespace
}  // namespace vorlandix
