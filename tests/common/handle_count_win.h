#pragma once
// How many kernel handles a process holds, read from the system's handle table: Wine 8's
// GetProcessHandleCount succeeds but always counts 0.
#include <windows.h>

namespace vorlandix::testing {

// The count for the process with this id, or -1 when the table cannot be read.
int HandleCountOf(DWORD processId);

}  // namespace vorlandix::testing
