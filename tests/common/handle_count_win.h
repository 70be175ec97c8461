#pragma once
// The kernel handles a process holds, read from the system's handle table: Wine 8's
// GetProcessHandleCount succeeds but always counts 0.
#include <windows.h>

#include <string>
#include <vector>

namespace vorlandix::testing {

// The count for the process with this id, or -1 when the table cannot be read.
int HandleCountOf(DWORD processId);

struct HandleEntry {
  unsigned value;
  std::wstring type;  // the object type's name, e.g. "Event", "Key", "Thread"
  std::wstring name;  // the object's name, when it has one and it can be read
};

// Every handle of the process with this id, its type and name read through a copy of it. Empty
// when the table or the process cannot be read.
std::vector<HandleEntry> HandlesOf(DWORD processId);

}  // namespace vorlandix::testing
