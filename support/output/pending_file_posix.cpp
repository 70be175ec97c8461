// An open file can be unlinked: the name goes at once, the blocks when the process ends. A step
// blocks the signals whose handler walks the record, so that the handler runs before or after
// it; rename and unlink are async-signal-safe.
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <cstring>

#include "support/output/pending_file.h"
#include "support/output/pending_file_impl.h"

namespace vorlandix {
namespace pending {

intptr_t HandleOf(int) {
  return 0;
}

void DeleteSlotFile(Slot& slot) {
  unlink(slot.path.text);
}

// Where the held name and the name reach one file (a link the step made), the rename does
// nothing and the extra name goes; otherwise the held name is gone once the rename is done.
void RestoreSlotFile(Slot& slot) {
  rename(slot.path.text, slot.restore.text);
  unlink(slot.path.text);
}

void WaitForSteps() {}

}  // namespace pending

static_assert(sizeof(sigset_t) <= sizeof(unsigned long long[16]), "room for a signal mask");

PendingStep::PendingStep() {
  sigset_t blocked;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGINT);
  sigaddset(&blocked, SIGTERM);
  sigaddset(&blocked, SIGHUP);
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &blocked, &before);
  std::memcpy(saved_, &before, sizeof before);
}

PendingStep::~PendingStep() {
  sigset_t before;
  std::memcpy(&before, saved_, sizeof before);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace vorlandix
