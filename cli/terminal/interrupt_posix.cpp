// The handler runs once (SA_RESETHAND puts the default action back on entry) and unblocked
// (SA_NODEFER), so that raising the signal again ends the process by it at once; deleting the
// pending files needs only unlink, which is async-signal-safe.
#include <signal.h>
#include <unistd.h>

#include <initializer_list>

#include "cli/terminal/interrupt.h"
#include "support/output/pending_file.h"

namespace vorlandix::cli {
namespace {

void OnSignal(int signal) {
  DeletePendingFiles();
  raise(signal);
  _exit(128 + signal);  // only if the default action did not end the process
}

}  // namespace

void HandleInterruptions() {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction before {};
    if (sigaction(signal, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) {
      continue;
    }
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigaction(signal, &action, nullptr);
  }
}

// The handler never returns, so nothing runs after an interruption.
bool Interrupted() {
  return false;
}

int EndStatus(int status) {
  return status;
}

}  // namespace vorlandix::cli
