/*
 * Reads the handle table of the whole system, keeps one process's entries and either counts them
 * or looks up what each one is. Both public functions go through EntriesOf, which filters the raw
 * table by process id. An unreadable table travels as an empty buffer and then as a false flag,
 * which HandleCountOf turns into -1 and HandlesOf into an empty list.
 */
#include "tests/common/handle_count_win.h"

#include <winternl.h>

#include <vector>

namespace vorlandix::testing {
namespace {

// The system's handle table, grown until it fits; empty when it cannot be read.
std::vector<unsigned char> SystemHandleTable() {
  constexpr NTSTATUS kBufferTooSmall = static_cast<NTSTATUS>(0xC0000004L);
  std::vector<unsigned char> buffer(1 << 16);
  NTSTATUS status;
  // The needed size can change between calls, so the buffer doubles from 64 KiB until the table
  // fits; another error ends the loop.
  while ((status = NtQuerySystemInformation(SystemHandleInformation, buffer.data(),
                                            static_cast<ULONG>(buffer.size()), nullptr)) ==
         kBufferTooSmall) {
    buffer.resize(buffer.size() * 2);
  }
  if (status != 0) {
    buffer.clear();
  }
  return buffer;
}

std::vector<SYSTEM_HANDLE_ENTRY> EntriesOf(DWORD processId, bool* readable) {
  std::vector<unsigned char> buffer = SystemHandleTable();
  std::vector<SYSTEM_HANDLE_ENTRY> entries;
  *readable = !buffer.empty();
  if (!*readable) {
    return entries;
  }
  const auto* table = reinterpret_cast<const SYSTEM_HANDLE_INFORMATION*>(buffer.data());
  for (ULONG i = 0; i < table->Count; ++i) {
    if (table->Handle[i].OwnerPid == processId) {
      entries.push_back(table->Handle[i]);
    }
  }
  return entries;
}

// Type and name information both start with a UNICODE_STRING, followed by its characters.
std::wstring QueryString(HANDLE object, OBJECT_INFORMATION_CLASS what) {
  // Aligned because the start is read as a UNICODE_STRING, which holds a pointer.
  alignas(8) unsigned char buffer[2048];
  ULONG length = 0;
  if (NtQueryObject(object, what, buffer, sizeof buffer - sizeof(wchar_t), &length) != 0) {
    return L"";
  }
  const auto* text = reinterpret_cast<const UNICODE_STRING*>(buffer);
  if (text->Buffer == nullptr) {
    return L"";
  }
  // Length counts bytes, so "Event" has 10 and gives 5 characters.
  return std::wstring(text->Buffer, text->Length / sizeof(wchar_t));
}

}  // namespace

int HandleCountOf(DWORD processId) {
  bool readable = false;
  size_t count = EntriesOf(processId, &readable).size();
  return readable ? static_cast<int>(count) : -1;
}

std::vector<HandleEntry> HandlesOf(DWORD processId) {
  std::vector<HandleEntry> handles;
  HANDLE process = OpenProcess(PROCESS_DUP_HANDLE, FALSE, processId);
  if (process == nullptr) {
    return handles;
  }
  bool readable = false;
  for (const SYSTEM_HANDLE_ENTRY& entry : EntriesOf(processId, &readable)) {
    HandleEntry handle{entry.HandleValue, L"", L""};
    HANDLE copy = nullptr;
    // A handle value means something only in its own process, so a copy is queried. If copying
    // fails, the entry is still listed, with empty type and name.
    if (DuplicateHandle(process,
                        reinterpret_cast<HANDLE>(static_cast<uintptr_t>(entry.HandleValue)),
                        GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
      handle.type = QueryString(copy, ObjectTypeInformation);
      handle.name = QueryString(copy, ObjectNameInformation);
      CloseHandle(copy);
    }
    handles.push_back(handle);
  }
  CloseHandle(process);
  return handles;
}

}  // namespace vorlandix::testing
