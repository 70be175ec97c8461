/*
 * Finds dialogs by polling and answers them from a second thread, since the test thread is held
 * inside the modal call. Watch looks for a dialog every 20 ms through FindDialog, whose
 * enumeration stops at the first match. An action can use WaitForDialog for a follow-up dialog,
 * which Watch cannot notice while the action runs. The destructor ends the loop, so the driver
 * must outlive the modal call.
 */
#include "tests/support/pickers/dialog_driver.h"

#include <chrono>

namespace vorlandix::testing {
namespace {

constexpr auto kPatience = std::chrono::seconds(15);

struct Search {
  HWND owner;
  HWND found;
};

BOOL CALLBACK MatchDialog(HWND window, LPARAM lParam) {
  auto* search = reinterpret_cast<Search*>(lParam);
  // Longer class names are cut to 15 characters, which still cannot equal the six of "#32770".
  char className[16] = "";
  GetClassNameA(window, className, sizeof className);
  if (std::string(className) == "#32770" && IsWindowVisible(window) &&
      (search->owner == nullptr || GetWindow(window, GW_OWNER) == search->owner)) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

HWND FindDialog(DWORD threadId, HWND owner) {
  Search search{owner, nullptr};
  EnumThreadWindows(threadId, MatchDialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string WindowText(HWND window) {
  char text[512] = "";
  GetWindowTextA(window, text, sizeof text);
  return text;
}

HWND WaitForDialog(DWORD threadId, HWND owner) {
  auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    if (HWND dialog = FindDialog(threadId, owner)) {
      return dialog;
    }
    Sleep(20);
  }
  return nullptr;
}

DialogDriver::DialogDriver(Action action)
    : threadId_(GetCurrentThreadId()), thread_([this, action] { Watch(action); }) {}

DialogDriver::~DialogDriver() {
  // Must come before the join, or Watch would loop forever.
  stop_ = true;
  thread_.join();
}

void DialogDriver::Watch(const Action& action) {
  HWND answered = nullptr;
  auto deadline = std::chrono::steady_clock::now();
  while (!stop_) {
    HWND dialog = FindDialog(threadId_, nullptr);
    auto now = std::chrono::steady_clock::now();
    if (dialog != nullptr && dialog != answered) {
      // The first dialog is the test's; any later one is unexpected and only cancelled.
      if (answered == nullptr) {
        title_ = WindowText(dialog);
        seen_ = true;
        action(dialog);
      } else {
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
      }
      answered = dialog;
      // now was read before the action ran, so its running time counts towards the 15 seconds.
      deadline = now + kPatience;
    } else if (dialog != nullptr && now > deadline) {
      abandoned_ = true;
      PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
      deadline = now + kPatience;
    }
    Sleep(20);
  }
}

}  // namespace vorlandix::testing
