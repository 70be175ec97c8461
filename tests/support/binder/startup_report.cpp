// Runs the support library's start-up in a process of its own and reports what it achieved in
// the exit code, so that a test can start it with a system library made to go missing:
//   bits 0-6  the sets bound, in start-up order
//   bit 7     SupportStartup's result
//   bit 8     the MMX flag was recorded
//   bit 9     COM is initialised on this thread
// It imports nothing beyond the kernel, so a missing library can only fail the start-up.
#include <windows.h>

#include "support/binder/library_sets.h"
#include "support/binder/support_startup.h"

using namespace vorlandix;

int main() {
  int ok = SupportStartup();
  const LibrarySet* const sets[] = {
      &ComSet,          &MultimediaSet, &ShellSet,      &CommonControlsSet,
      &CommonDialogSet, &RichEditSet,   &InputMethodSet};
  int report = 0;
  for (int i = 0; i < 7; ++i) {
    if (sets[i]->Module() != nullptr) {
      report |= 1 << i;
    }
  }
  report |= ok != 0 ? 1 << 7 : 0;
  report |= SupportMmxFlag() != 0 ? 1 << 8 : 0;
  if (const ComFunctions* com = ComSet.Functions()) {
    if (com->CoInitialize(nullptr) == S_FALSE) {
      report |= 1 << 9;
    }
    com->CoUninitialize();
  }
  SupportShutdown();
  return report;
}
