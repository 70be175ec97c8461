#pragma once
#include <windows.h>

namespace vorlandix {

// Runs the main dialog on this thread until it is closed: registers the thread's message pump,
// creates dialog 129 bound to a MainDialog, shows it and pumps. Returns the quit code (2), or 0
// when the dialog cannot be created.
int RunMainDialog(LPSTR commandLine, int showCommand);

}  // namespace vorlandix
