// The console runs a control handler on a thread of its own while the join goes on. That
// thread deletes the pending file (closing its handle first, see support/pending_file.h) and
// ends the process at once: TerminateProcess runs none of the runtime's exit code, which could
// wait forever for a lock the join's thread holds. The join's thread, whose writes fail once
// the handle is closed, shows nothing more and waits to be ended.
#include <windows.h>

#include <atomic>

#include "cli/terminal/interrupt.h"
#include "support/output/pending_file.h"

namespace vorlandix::cli {
namespace {

constexpr UINT kInterruptedStatus = 130;  // as a shell reports Ctrl-C (128 + SIGINT)
constexpr UINT kClosedStatus = 129;       // as a shell reports a hang-up (128 + SIGHUP)

std::atomic<bool> interrupted{false};

BOOL WINAPI OnControl(DWORD event) {
  UINT status = 0;
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      status = kInterruptedStatus;
      break;
    case CTRL_CLOSE_EVENT:
      status = kClosedStatus;
      break;
    default:
      return FALSE;
  }
  interrupted.store(true);
  DeletePendingFiles();
  TerminateProcess(GetCurrentProcess(), status);
  return TRUE;
}

}  // namespace

void HandleInterruptions() {
  SetConsoleCtrlHandler(OnControl, TRUE);
}

bool Interrupted() {
  return interrupted.load();
}

int EndStatus(int status) {
  while (Interrupted()) {
    Sleep(INFINITE);
  }
  return status;
}

}  // namespace vorlandix::cli
