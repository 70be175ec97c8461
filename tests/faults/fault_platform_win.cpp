// Faults through the C runtime and the kernel: _dup2 for a failing descriptor. The handle
// count covers files, the runtime's descriptors and every other kernel object. It is taken from
// the system's handle table: Wine 8's GetProcessHandleCount succeeds but always counts 0.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <winternl.h>

#include <vector>

#include "tests/faults/fault_platform.h"

namespace vorlandix::testing {
namespace {

constexpr NTSTATUS kBufferTooSmall = static_cast<NTSTATUS>(0xC0000004L);

}  // namespace

int OpenHandleCount() {
  std::vector<unsigned char> buffer(1 << 16);
  for (;;) {
    ULONG needed = 0;
    NTSTATUS status = NtQuerySystemInformation(SystemHandleInformation, buffer.data(),
                                               static_cast<ULONG>(buffer.size()), &needed);
    if (status == kBufferTooSmall) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (status != 0) {
      return -1;
    }
    break;
  }
  const auto* table = reinterpret_cast<const SYSTEM_HANDLE_INFORMATION*>(buffer.data());
  int count = 0;
  for (ULONG i = 0; i < table->Count; ++i) {
    count += table->Handle[i].OwnerPid == GetCurrentProcessId();
  }
  return count;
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
