#pragma once
// What the driver and the probe it loads into the program (text_fit_probe.cpp) agree on.
#include <windows.h>

namespace text_fit {

constexpr char kHookName[] = "TextFitHook";  // the probe's export, a WH_CALLWNDPROC hook
constexpr wchar_t kAskMessage[] = L"VorlandixTextFitAsk";  // sent to the dialog: measure now
constexpr wchar_t kAnswerMapping[] = L"Local\\VorlandixTextFitAnswer";  // made by the driver
constexpr DWORD kAnswerBytes = 1 << 16;  // a NUL-terminated UTF-8 JSON text

}  // namespace text_fit
