#pragma once
// Answers a modal dialog that the code under test shows on the test thread, the way a person
// would, from a thread of its own: it waits for a dialog window of the test thread, hands it
// to the test's action and remembers what it saw. Any later dialog, and the first one when it
// is still open long after the action, it cancels, so a test fails instead of hanging.
#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace vorlandix::testing {

// The first visible dialog window of the thread, owned by owner when owner is not null.
HWND FindDialog(DWORD threadId, HWND owner);
std::string WindowText(HWND window);
// Waits up to a few seconds for FindDialog to find one; null when none came.
HWND WaitForDialog(DWORD threadId, HWND owner);

class DialogDriver {
 public:
  using Action = std::function<void(HWND dialog)>;
  // Starts watching the calling thread's dialogs.
  explicit DialogDriver(Action action);
  ~DialogDriver();
  DialogDriver(const DialogDriver&) = delete;
  DialogDriver& operator=(const DialogDriver&) = delete;

  // Whether a dialog appeared, and its title.
  bool Seen() const { return seen_; }
  const std::string& Title() const { return title_; }
  // Whether the first dialog outlived the action and had to be cancelled.
  bool Abandoned() const { return abandoned_; }

 private:
  void Watch(const Action& action);

  DWORD threadId_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> seen_{false};
  std::atomic<bool> abandoned_{false};
  std::string title_;
  std::thread thread_;
};

}  // namespace vorlandix::testing
