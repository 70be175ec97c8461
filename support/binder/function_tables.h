#pragma once
// The typed function tables of the system library sets. Each member is one export, in the order
// the set looks the names up, typed as the platform declares the function, so a call through a
// table is checked by the compiler like a direct call. The shell's unsuffixed exports
// (SHBrowseForFolder and its kin) are its ANSI entry points, and the headers' macros give the
// members those ANSI names too.
#include <windows.h>
// The system headers below depend on windows.h coming first.
#include <commctrl.h>
#include <commdlg.h>
#include <imm.h>
#include <mmsystem.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

namespace vorlandix {

struct ComFunctions {
  decltype(&::CoInitialize) CoInitialize;
  decltype(&::CoUninitialize) CoUninitialize;
  decltype(&::CoCreateInstance) CoCreateInstance;
  decltype(&::CoTaskMemFree) CoTaskMemFree;
  decltype(&::CoLoadLibrary) CoLoadLibrary;
  decltype(&::CoFreeLibrary) CoFreeLibrary;
};

struct MultimediaFunctions {
  decltype(&::timeGetTime) timeGetTime;
  decltype(&::timeBeginPeriod) timeBeginPeriod;
  decltype(&::timeEndPeriod) timeEndPeriod;
  decltype(&::timeGetDevCaps) timeGetDevCaps;
  decltype(&::timeSetEvent) timeSetEvent;
  decltype(&::timeKillEvent) timeKillEvent;
  decltype(&::joyGetNumDevs) joyGetNumDevs;
  decltype(&::joyGetPos) joyGetPos;
  decltype(&::joyGetPosEx) joyGetPosEx;
};

struct ShellFunctions {
  decltype(&::SHFileOperationA) SHFileOperation;
  decltype(&::SHBrowseForFolderA) SHBrowseForFolder;
  decltype(&::SHGetPathFromIDListA) SHGetPathFromIDList;
};

struct CommonControlsFunctions {
  decltype(&::InitCommonControls) InitCommonControls;
  decltype(&::InitCommonControlsEx) InitCommonControlsEx;
  decltype(&::ImageList_Create) ImageList_Create;
  decltype(&::ImageList_Add) ImageList_Add;
  decltype(&::ImageList_AddMasked) ImageList_AddMasked;
  decltype(&::ImageList_Remove) ImageList_Remove;
  decltype(&::ImageList_Draw) ImageList_Draw;
  decltype(&::ImageList_DrawEx) ImageList_DrawEx;
  decltype(&::ImageList_Destroy) ImageList_Destroy;
};

struct CommonDialogFunctions {
  decltype(&::ChooseColorA) ChooseColorA;
  decltype(&::ChooseFontA) ChooseFontA;
  decltype(&::FindTextA) FindTextA;
  decltype(&::GetOpenFileNameA) GetOpenFileNameA;
  decltype(&::GetSaveFileNameA) GetSaveFileNameA;
  decltype(&::PageSetupDlgA) PageSetupDlgA;
  decltype(&::PrintDlgA) PrintDlgA;
  decltype(&::ReplaceTextA) ReplaceTextA;
};

struct InputMethodFunctions {
  decltype(&::ImmAssociateContext) ImmAssociateContext;
  decltype(&::ImmCreateContext) ImmCreateContext;
  decltype(&::ImmDestroyContext) ImmDestroyContext;
};

}  // namespace vorlandix
