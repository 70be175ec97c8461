// The file's handle is closed first: that alone deletes a file created to go with its handle or
// still marked for deletion (FileCreateTemporary), and a file open without sharing its deletion
// can be deleted by name only once it is closed. The deletion by name takes a file whose mark
// was cleared or never set, and a further name given to an open file beside the one it
// replaces. The handle is taken from the slot in one exchange: only one closer ever sees it.
// The handler runs on a thread of its own: it says that the process is ending, then waits for a
// step in progress; a step that begins after that waits to be ended with the process.
#include <windows.h>

#include <io.h>

#include <atomic>

#include "support/output/pending_file.h"
#include "support/output/pending_file_impl.h"

namespace vorlandix {
namespace {

std::atomic<bool> ending{false};
std::atomic<int> stepping{0};

}  // namespace

namespace pending {

intptr_t HandleOf(int fd) {
  return _get_osfhandle(fd);
}

void DeleteSlotFile(Slot& slot) {
  intptr_t handle = slot.handle.exchange(0);
  if (handle != 0 && handle != reinterpret_cast<intptr_t>(INVALID_HANDLE_VALUE)) {
    CloseHandle(reinterpret_cast<HANDLE>(handle));
  }
  DeleteFileA(slot.path.text);
}

void RestoreSlotFile(Slot& slot) {
  MoveFileExA(slot.path.text, slot.restore.text,
              MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

void WaitForSteps() {
  ending.store(true);
  while (stepping.load() != 0) {
    Sleep(1);
  }
}

}  // namespace pending

PendingStep::PendingStep() : saved_{} {
  stepping.fetch_add(1);
  if (ending.load()) {
    stepping.fetch_sub(1);
    Sleep(INFINITE);
  }
}

PendingStep::~PendingStep() {
  stepping.fetch_sub(1);
}

}  // namespace vorlandix
