#include "tests/common/handle_count_win.h"

#include <winternl.h>

#include <vector>

namespace vorlandix::testing {

int HandleCountOf(DWORD processId) {
  constexpr NTSTATUS kBufferTooSmall = static_cast<NTSTATUS>(0xC0000004L);
  std::vector<unsigned char> buffer(1 << 16);
  NTSTATUS status;
  while ((status = NtQuerySystemInformation(SystemHandleInformation, buffer.data(),
                                            static_cast<ULONG>(buffer.size()), nullptr)) ==
         kBufferTooSmall) {
    buffer.resize(buffer.size() * 2);
  }
  if (status != 0) {
    return -1;
  }
  const auto* table = reinterpret_cast<const SYSTEM_HANDLE_INFORMATION*>(buffer.data());
  int count = 0;
  for (ULONG i = 0; i < table->Count; ++i) {
    count += table->Handle[i].OwnerPid == processId;
  }
  return count;
}

}  // namespace vorlandix::testing
