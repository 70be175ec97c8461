// Faults through the C runtime and the kernel: _dup2 for a failing descriptor. The handle
// count covers files, the runtime's descriptors and every other kernel object.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include "tests/common/handle_count_win.h"
#include "tests/faults/fault_platform.h"

namespace vorlandix::testing {
int OpenHandleCount() {
  return HandleCountOf(GetCurrentProcessId());
}

bool MakeReadsFail(int fd, const char* path) {
  int writeOnly = _open(path, _O_WRONLY | _O_BINARY);
  if (writeOnly < 0) {
    return false;
  }
  bool swapped = _dup2(writeOnly, fd) == 0;
  _close(writeOnly);
  return swapped;
}

bool LimitFileSize(uint64_t) {
  return false;
}

void LiftFileSizeLimit() {}

bool ActAsOrdinaryUser() {
  return false;
}

void ActAsSelf() {}

}  // namespace vorlandix::testing
