/*
 * Defines the library sets and the export names each one looks up. Constructing a set only stores
 * pointers; the library is loaded at the first Bind, which fills the table and then runs StartWork
 * and BoundWork. The overrides here call through that table, so they depend on the lookup having
 * succeeded, and ReleaseWork undoes their effect while the library is still loaded.
 */
#include "support/binder/library_sets.h"

namespace vorlandix {
namespace {

// Slots are filled by position, so the names must keep the member order of ComFunctions. The size
// check in TypedLibrarySet catches a missing name but not two swapped ones.
const char* const kComExports[] = {"CoInitialize",  "CoUninitialize", "CoCreateInstance",
                                   "CoTaskMemFree", "CoLoadLibrary",  "CoFreeLibrary"};
const char* const kMultimediaExports[] = {"timeGetTime",    "timeBeginPeriod", "timeEndPeriod",
                                          "timeGetDevCaps", "timeSetEvent",    "timeKillEvent",
                                          "joyGetNumDevs",  "joyGetPos",       "joyGetPosEx"};
const char* const kShellExports[] = {"SHFileOperation", "SHBrowseForFolder", "SHGetPathFromIDList"};
const char* const kCommonControlsExports[] = {
    "InitCommonControls", "InitCommonControlsEx", "ImageList_Create",
    "ImageList_Add",      "ImageList_AddMasked",  "ImageList_Remove",
    "ImageList_Draw",     "ImageList_DrawEx",     "ImageList_Destroy"};
const char* const kCommonDialogExports[] = {"ChooseColorA",     "ChooseFontA",      "FindTextA",
                                            "GetOpenFileNameA", "GetSaveFileNameA", "PageSetupDlgA",
                                            "PrintDlgA",        "ReplaceTextA"};
const char* const kInputMethodExports[] = {"ImmAssociateContext", "ImmCreateContext",
                                           "ImmDestroyContext"};

}  // namespace

ComLibrarySet::ComLibrarySet() : TypedLibrarySet("ole32.dll", kComExports) {}

int ComLibrarySet::StartWork() {
  // S_FALSE (COM already initialised on this thread) is a success and still owes an
  // uninitialise, which the last release makes.
  return Bound().CoInitialize(nullptr) < 0 ? 0 : 1;
}

// COM counts initialisation per thread, so the last release belongs on the thread that made the
// first binding.
void ComLibrarySet::ReleaseWork() {
  Bound().CoUninitialize();
}

MultimediaLibrarySet::MultimediaLibrarySet() : TypedLibrarySet("winmm.dll", kMultimediaExports) {}

// A failure here leaves periodInForce_ at 0 and the set still binds.
void MultimediaLibrarySet::BoundWork() {
  static_assert(sizeof caps_ == 8, "TIMECAPS is two 32-bit periods");
  if (Bound().timeGetDevCaps(&caps_, sizeof caps_) == TIMERR_NOERROR) {
    periodInForce_ = Bound().timeBeginPeriod(caps_.wPeriodMin) == TIMERR_NOERROR ? 1 : 0;
  }
}

void MultimediaLibrarySet::ReleaseWork() {
  if (periodInForce_ != 0) {
    // The system matches this call to timeBeginPeriod by value, so it must pass the same period.
    Bound().timeEndPeriod(caps_.wPeriodMin);
    periodInForce_ = 0;
  }
}

CommonControlsLibrarySet::CommonControlsLibrarySet()
    : TypedLibrarySet("comctl32.dll", kCommonControlsExports) {}

int CommonControlsLibrarySet::StartWork() {
  // It returns nothing, so there is no failure to report.
  Bound().InitCommonControls();
  return 1;
}

InputMethodLibrarySet::InputMethodLibrarySet()
    : TypedLibrarySet("imm32.dll", kInputMethodExports) {}

ComLibrarySet ComSet;
MultimediaLibrarySet MultimediaSet;
TypedLibrarySet<ShellFunctions> ShellSet("shell32.dll", kShellExports);
CommonControlsLibrarySet CommonControlsSet;
TypedLibrarySet<CommonDialogFunctions> CommonDialogSet("comdlg32.dll", kCommonDialogExports);
// With a count of 0 the lookup loop never touches the null names and table.
LibrarySet RichEditSet("riched32.dll", nullptr, 0, nullptr);
InputMethodLibrarySet InputMethodSet;

}  // namespace vorlandix
