// The program's entry: brings up the support library, makes sure only one copy runs, runs the
// main dialog and tears everything down again. Exit codes: 2 after the dialog was closed, 0 when
// it could not be created, -1 when the library could not start or another copy is running.
#include <windows.h>

#include "app/loop/loop_registry.h"
#include "app/main/run_main_dialog.h"
#include "app/window/module_state.h"
#include "support/binder/support_startup.h"

namespace {

// Registered before the program starts, as the common colour dialog's clients do; the
// program keeps the numbers but has no use for them.
const UINT kColorOkMessage = RegisterWindowMessageA("commdlg_ColorOK");
const UINT kSetRgbColorMessage = RegisterWindowMessageA("commdlg_SetRGBColor");

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR commandLine, int showCommand) {
  (void)kColorOkMessage;
  (void)kSetRgbColorMessage;
  // The library first: binding the common controls registers the progress bar class that the
  // dialog needs.
  if (vorlandix::SupportStartup() == 0) {
    return -1;
  }
  HANDLE mutex = CreateMutexA(nullptr, TRUE, "Vorlandix");
  if (GetLastError() == ERROR_ALREADY_EXISTS || mutex == nullptr) {
    return -1;  // another copy runs: leave it alone, say nothing
  }
  vorlandix::Module().Init(instance);
  vorlandix::CreateProcessRegistry();
  int result = vorlandix::RunMainDialog(commandLine, showCommand);
  vorlandix::DestroyProcessRegistry();
  vorlandix::Module().Term();
  CloseHandle(mutex);
  vorlandix::SupportShutdown();
  return result;
}
