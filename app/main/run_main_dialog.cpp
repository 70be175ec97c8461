/*
 * Ties a local pump and a local MainDialog to the calling thread; the pump is registered before
 * the window is created because OnInitDialog looks it up during creation.
 */
#include "app/main/run_main_dialog.h"

#include "app/dialog/main_dialog.h"
#include "app/loop/loop_registry.h"
#include "app/loop/message_pump.h"
#include "app/window/module_state.h"
#include "res/resource_ids.h"

namespace vorlandix {

int RunMainDialog(LPSTR /*commandLine: ignored*/, int showCommand) {
  MessagePump pump;
  DWORD thread = GetCurrentThreadId();
  ProcessRegistry()->Register(thread, &pump);
  MainDialog dialog;
  // CreateDialogParamA runs the dialog procedure before it returns, so the object must be queued
  // by then.
  Module().QueueForCreation(&dialog);
  HWND window = CreateDialogParamA(Module().instance(), MAKEINTRESOURCEA(IDD_MAIN), nullptr,
                                   DialogBase::StartDialogProc, 0);
  if (window == nullptr) {
    ProcessRegistry()->Unregister(thread);
    return 0;
  }
  ShowWindow(window, showCommand);
  int result = pump.RunUntilQuit();
  ProcessRegistry()->Unregister(thread);
  return result;
}

}  // namespace vorlandix
