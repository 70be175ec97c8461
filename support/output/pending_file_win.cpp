// The file's handle is closed first: that alone deletes a file created to go with its handle or
// still marked for deletion (FileCreateTemporary), and a file open without sharing its deletion
// can be deleted by name only once it is closed. The deletion by name takes a file whose mark
// was cleared or never set, and a further name given to an open file beside the one it
// replaces. The handle is taken from the slot in one exchange: only one closer ever sees it.
#include <windows.h>

#include <io.h>

#include "support/output/pending_file_impl.h"

namespace vorlandix::pending {

intptr_t HandleOf(int fd) {
  return _get_osfhandle(fd);
}

void DeleteSlotFile(Slot& slot) {
  intptr_t handle = slot.handle.exchange(0);
  if (handle != 0 && handle != reinterpret_cast<intptr_t>(INVALID_HANDLE_VALUE)) {
    CloseHandle(reinterpret_cast<HANDLE>(handle));
  }
  DeleteFileA(slot.path);
}

}  // namespace vorlandix::pending
