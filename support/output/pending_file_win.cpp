// The file layer opens files without sharing their deletion, so the file's handle is closed
// first; that alone deletes a file still marked for deletion (FileCreateTemporary), and the
// deletion by name takes one whose mark was cleared or never set. The handle is taken from the
// slot in one exchange: only one closer ever sees it.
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
