// The window layer on real windows under Wine: a dialog made from resource 129 is bound to the
// object its thread queued, every message reaches that object under the dialog result
// convention, and the centring rule places windows as it promises.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "app/window/center_window.h"
#include "app/window/dialog_base.h"
#include "app/window/module_state.h"
#include "res/resource_ids.h"

namespace vorlandix {
namespace {

constexpr UINT kAnswered = WM_APP + 1;  // handled, result 1234
constexpr UINT kIgnored = WM_APP + 2;   // not handled
constexpr UINT kThrows = WM_APP + 3;    // the handler throws

class RecordingDialog : public DialogBase {
 public:
  // Filled in arrival order and before the switch, so it also holds messages left unhandled and
  // the one whose handler throws.
  std::vector<UINT> messages;
  int finalCalls = 0;
  // Tells whether window() was already null when the final hook ran, so the order of clearing and
  // calling can be checked afterwards.
  bool handleNullInFinal = false;
  // A stock brush belongs to the system, so nothing here has to delete it.
  HBRUSH staticBrush = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));

 protected:
  bool HandleMessage(UINT message, WPARAM, LPARAM, LRESULT* result) override {
    messages.push_back(message);
    switch (message) {
      case WM_INITDIALOG:
        *result = 1;
        return true;
      case kAnswered:
        *result = 1234;
        return true;
      case kThrows:
        throw std::runtime_error("must not leave the window procedure");
      case WM_CTLCOLORSTATIC:
        *result = reinterpret_cast<LRESULT>(staticBrush);
        return true;
      default:
        return false;
    }
  }
  void OnFinalMessage(HWND) override {
    ++finalCalls;
    handleNullInFinal = window() == nullptr;
  }
};

// Queueing must come first, because messages already arrive while CreateDialogParamA runs and
// StartDialogProc needs the object by then. The dialog records into an object on the test's stack,
// so each test destroys the window before that object goes away.
HWND CreateBound(RecordingDialog* dialog) {
  Module().QueueForCreation(dialog);
  return CreateDialogParamA(Module().instance(), MAKEINTRESOURCEA(IDD_MAIN), nullptr,
                            DialogBase::StartDialogProc, 0);
}

class WindowTest : public ::testing::Test {
 protected:
  // The module state is shared by the whole suite: set up once before the first test and ended
  // after the last.
  static void SetUpTestSuite() {
    InitCommonControls();  // dialog 129's progress bar class
    Module().Init(GetModuleHandleA(nullptr));
  }
  static void TearDownTestSuite() { Module().Term(); }
};

TEST_F(WindowTest, DialogIsBoundToTheQueuedObjectFromItsFirstMessage) {
  RecordingDialog dialog;
  EXPECT_EQ(dialog.window(), nullptr);
  HWND window = CreateBound(&dialog);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(dialog.window(), window);
  ASSERT_FALSE(dialog.messages.empty());
  // Searched for rather than expected at the front, since a dialog can get other messages, such as
  // WM_SETFONT, before WM_INITDIALOG.
  EXPECT_NE(std::find(dialog.messages.begin(), dialog.messages.end(), WM_INITDIALOG),
            dialog.messages.end());
  EXPECT_EQ(Module().TakeQueued(GetCurrentThreadId()), nullptr) << "the entry was taken out";
  DestroyWindow(window);
}

TEST_F(WindowTest, HandledResultsFollowTheDialogConvention) {
  RecordingDialog dialog;
  HWND window = CreateBound(&dialog);
  ASSERT_NE(window, nullptr);
  // Stored as the message result, which the dialog manager returns to the sender.
  EXPECT_EQ(SendMessageA(window, kAnswered, 0, 0), 1234);
  EXPECT_EQ(GetWindowLongPtrA(window, DWLP_MSGRESULT), 1234);
  // An unhandled message falls to the dialog manager's default, so the sender gets 0 and not the
  // 1234 of the message before.
  EXPECT_EQ(SendMessageA(window, kIgnored, 0, 0), 0);
  // Colour messages take the procedure's return value itself: the brush, not TRUE.
  HWND label = GetWindow(window, GW_CHILD);
  // The parameters are filled as for a real colour message, though RecordingDialog ignores both
  // and answers with its brush.
  HDC dc = GetDC(window);
  EXPECT_EQ(SendMessageA(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                         reinterpret_cast<LPARAM>(label)),
            reinterpret_cast<LRESULT>(dialog.staticBrush));
  ReleaseDC(window, dc);
  DestroyWindow(window);
}

TEST_F(WindowTest, DeliverDialogResultReturnsDirectlyOnlyForTheListedMessages) {
  RecordingDialog dialog;
  HWND window = CreateBound(&dialog);
  ASSERT_NE(window, nullptr);
  const UINT direct[] = {WM_INITDIALOG,   WM_COMPAREITEM,       WM_VKEYTOITEM,
                         WM_CHARTOITEM,   WM_QUERYDRAGICON,     WM_CTLCOLORMSGBOX,
                         WM_CTLCOLOREDIT, WM_CTLCOLORLISTBOX,   WM_CTLCOLORBTN,
                         WM_CTLCOLORDLG,  WM_CTLCOLORSCROLLBAR, WM_CTLCOLORSTATIC};
  for (UINT message : direct) {
    // Zeroed before each call, so the second check shows that 77 came back only as the return
    // value and was not stored as well.
    SetWindowLongPtrA(window, DWLP_MSGRESULT, 0);
    EXPECT_EQ(DeliverDialogResult(window, message, true, 77), 77) << message;
    EXPECT_EQ(GetWindowLongPtrA(window, DWLP_MSGRESULT), 0) << message;
  }
  // For these messages the places swap: the return value is TRUE and 77 goes into DWLP_MSGRESULT.
  // The braces turn the macros into UINT, because the list needs a single element type.
  for (UINT message : {UINT{WM_COMMAND}, UINT{WM_DROPFILES}, UINT{WM_NOTIFY}, kAnswered}) {
    EXPECT_EQ(DeliverDialogResult(window, message, true, 77), TRUE) << message;
    EXPECT_EQ(GetWindowLongPtrA(window, DWLP_MSGRESULT), 77) << message;
  }
  // Unhandled gives FALSE for both groups, and the 77 is not returned even for WM_INITDIALOG,
  // which is on the direct list.
  EXPECT_EQ(DeliverDialogResult(window, WM_COMMAND, false, 77), FALSE);
  EXPECT_EQ(DeliverDialogResult(window, WM_INITDIALOG, false, 77), FALSE);
  DestroyWindow(window);
}

TEST_F(WindowTest, AnExceptionInTheHandlerDoesNotLeaveTheWindowProcedure) {
  RecordingDialog dialog;
  HWND window = CreateBound(&dialog);
  ASSERT_NE(window, nullptr);
  // The sender sees the same 0 as for a message nobody handled.
  EXPECT_EQ(SendMessageA(window, kThrows, 0, 0), 0);
  EXPECT_EQ(SendMessageA(window, kAnswered, 0, 0), 1234) << "and the dialog goes on";
  DestroyWindow(window);
}

TEST_F(WindowTest, LastMessageClearsTheHandleAndCallsTheFinalHookOnce) {
  RecordingDialog dialog;
  HWND window = CreateBound(&dialog);
  ASSERT_NE(window, nullptr);
  // DestroyWindow sends WM_DESTROY and WM_NCDESTROY before it returns, so the checks can follow
  // without a message loop.
  EXPECT_TRUE(DestroyWindow(window));
  EXPECT_EQ(dialog.window(), nullptr);
  EXPECT_EQ(dialog.finalCalls, 1);
  EXPECT_TRUE(dialog.handleNullInFinal);
  EXPECT_EQ(dialog.messages.back(), static_cast<UINT>(WM_NCDESTROY));
}

// An object queued on one thread is not taken by a dialog that another thread creates.
TEST_F(WindowTest, EachThreadBindsTheObjectItQueued) {
  RecordingDialog mine;
  RecordingDialog theirs;
  // Stays pending on this thread while the other one queues and binds its own object.
  Module().QueueForCreation(&mine);
  HWND theirWindow = nullptr;
  bool theirsBound = false;
  std::thread other([&] {
    theirWindow = CreateBound(&theirs);
    // Worked out before DestroyWindow, which clears the handle. The destroying happens here too,
    // since only the thread that created a window can destroy it.
    theirsBound = theirs.window() == theirWindow && theirWindow != nullptr;
    DestroyWindow(theirWindow);
  });
  // After the join the locals written by the other thread can be read without a lock.
  other.join();
  EXPECT_TRUE(theirsBound);
  EXPECT_EQ(mine.window(), nullptr) << "not taken by the other thread";
  // Created directly, not through CreateBound, which would queue the object a second time; the
  // entry queued at the start must still be there.
  HWND window = CreateDialogParamA(Module().instance(), MAKEINTRESOURCEA(IDD_MAIN), nullptr,
                                   DialogBase::StartDialogProc, 0);
  EXPECT_EQ(mine.window(), window);
  DestroyWindow(window);
}

RECT WorkArea() {
  RECT r;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0);
  return r;
}

// STATIC is a system class, so nothing has to be registered. A popup without a frame has a client
// area as large as the window, and its parent argument names its owner.
HWND Popup(int x, int y, int w, int h, HWND owner, bool visible) {
  return CreateWindowExA(0, "STATIC", "", WS_POPUP | (visible ? WS_VISIBLE : 0), x, y, w, h, owner,
                         nullptr, nullptr, nullptr);
}

RECT ScreenRect(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  return r;
}

TEST_F(WindowTest, TopLevelWithoutOwnerIsCentredInTheWorkArea) {
  // Starts away from the centre so that a move must happen. In a work area of 1024 by 768 at the
  // origin it ends at 512 - 150 = 362 and 384 - 100 = 284.
  HWND window = Popup(3, 5, 300, 201, nullptr, false);
  CenterWindow(window);
  RECT work = WorkArea();
  RECT r = ScreenRect(window);
  EXPECT_EQ(r.left, (work.left + work.right) / 2 - 150);
  EXPECT_EQ(r.top, (work.top + work.bottom) / 2 - 100) << "201 / 2 truncates to 100";
  EXPECT_EQ(r.right - r.left, 300) << "size unchanged";
  DestroyWindow(window);
}

TEST_F(WindowTest, TopLevelIsCentredOnItsVisibleOwnerAndKeptInsideTheWorkArea) {
  RECT work = WorkArea();
  // Relative to the work area the owner's centre is (500, 350), which puts the window at (450,
  // 320). The area must reach at least 550 by 380, or clamping would change the result.
  HWND owner = Popup(work.left + 400, work.top + 300, 200, 100, nullptr, true);
  HWND window = Popup(0, 0, 100, 60, owner, false);
  CenterWindow(window);
  RECT r = ScreenRect(window);
  EXPECT_EQ(r.left, work.left + 400 + 100 - 50);
  EXPECT_EQ(r.top, work.top + 300 + 50 - 30);

  // Near the top-left corner the centred place would lie outside: it is clamped.
  SetWindowPos(owner, nullptr, work.left, work.top, 20, 20, SWP_NOZORDER | SWP_NOACTIVATE);
  // The owner's centre is now 10 from both edges, so the unclamped place would be 10 - 50 = -40
  // across and 10 - 30 = -20 down.
  CenterWindow(window);
  r = ScreenRect(window);
  EXPECT_EQ(r.left, work.left);
  EXPECT_EQ(r.top, work.top);

  // Near the bottom-right corner it is pulled back in from the right and the bottom.
  SetWindowPos(owner, nullptr, work.right - 20, work.bottom - 20, 20, 20,
               SWP_NOZORDER | SWP_NOACTIVATE);
  // Centred, the window would pass the right edge by 50 - 10 = 40 and the bottom by 30 - 10 = 20.
  CenterWindow(window);
  r = ScreenRect(window);
  EXPECT_EQ(r.right, work.right);
  EXPECT_EQ(r.bottom, work.bottom);

  // A hidden owner counts as none.
  ShowWindow(owner, SW_HIDE);
  CenterWindow(window);
  r = ScreenRect(window);
  // The owner still sits in the bottom-right corner, so a window that followed it would be far
  // from this place.
  EXPECT_EQ(r.left, (work.left + work.right) / 2 - 50);
  // The owned window goes first, because destroying an owner also destroys the windows it owns.
  DestroyWindow(window);
  DestroyWindow(owner);
}

TEST_F(WindowTest, ChildIsCentredInItsParentsClientAreaAndClamped) {
  HWND parent = Popup(0, 0, 400, 300, nullptr, false);
  HWND child =
      CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 100, 50, parent, nullptr, nullptr, nullptr);
  RECT client;
  GetClientRect(parent, &client);
  CenterWindow(child);
  POINT at{0, 0};
  // Maps the child's client origin, which is its top-left corner as it has no border. With a
  // client area of 400 by 300 that is 200 - 50 = 150 and 150 - 25 = 125.
  MapWindowPoints(child, parent, &at, 1);
  EXPECT_EQ(at.x, client.right / 2 - 50);
  EXPECT_EQ(at.y, client.bottom / 2 - 25);

  // At 440 by 340 the centred place would be -20 on both axes.
  SetWindowPos(child, nullptr, 0, 0, client.right + 40, client.bottom + 40, SWP_NOZORDER);
  CenterWindow(child);
  at = {0, 0};
  MapWindowPoints(child, parent, &at, 1);
  EXPECT_EQ(at.x, 0) << "wider than the parent: held at the left edge";
  EXPECT_EQ(at.y, 0);
  // Takes the child with it.
  DestroyWindow(parent);
}

}  // namespace
}  // namespace vorlandix
