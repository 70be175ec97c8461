#pragma once
// The seven system libraries the program binds at start-up, in start-up order. Only the COM,
// shell and common dialog sets offer their tables to other code; the others' tables serve
// their own binding and release work.
#include <windows.h>

#include <cstdint>

#include "support/binder/function_tables.h"
#include "support/binder/library_set.h"

namespace vorlandix {

// ole32.dll. COM is initialised for the binding thread at the first binding (a thread that
// already had it counts as success) and uninitialised at the last release.
class ComLibrarySet final : public TypedLibrarySet<ComFunctions> {
 public:
  ComLibrarySet();

 private:
  int StartWork() override;
  void ReleaseWork() override;
};

// winmm.dll. The first binding asks for the finest timer resolution the system offers; the
// last release ends that request if it was granted.
class MultimediaLibrarySet final : public TypedLibrarySet<MultimediaFunctions> {
 public:
  MultimediaLibrarySet();
  // Non-zero while the timer period requested at binding is in force.
  uint32_t PeriodInForce() const { return periodInForce_; }
  // The timer capabilities as the first binding read them.
  const TIMECAPS& Caps() const { return caps_; }

 private:
  using TypedLibrarySet::Functions;
  void BoundWork() override;
  void ReleaseWork() override;

  TIMECAPS caps_{};
  uint32_t periodInForce_ = 0;
};

// comctl32.dll. The first binding registers the common control classes, which dialogs with a
// progress bar need before they are created.
class CommonControlsLibrarySet final : public TypedLibrarySet<CommonControlsFunctions> {
 public:
  CommonControlsLibrarySet();

 private:
  using TypedLibrarySet::Functions;
  int StartWork() override;
};

// imm32.dll: bound for the sake of the whole set only.
class InputMethodLibrarySet final : public TypedLibrarySet<InputMethodFunctions> {
 public:
  InputMethodLibrarySet();

 private:
  using TypedLibrarySet::Functions;
};

extern ComLibrarySet ComSet;
extern MultimediaLibrarySet MultimediaSet;
extern TypedLibrarySet<ShellFunctions> ShellSet;  // shell32.dll
extern CommonControlsLibrarySet CommonControlsSet;
extern TypedLibrarySet<CommonDialogFunctions> CommonDialogSet;  // comdlg32.dll
extern LibrarySet RichEditSet;  // riched32.dll, only loaded: it has no names
extern InputMethodLibrarySet InputMethodSet;

}  // namespace vorlandix
