// Loaded into the program's process by the driver's WH_CALLWNDPROC hook on the dialog's thread:
// there it measures each label of the dialog in the font the control really draws with, which
// no other process can select (a font handle means nothing outside its process). The driver
// asks by sending the dialog the registered message below; the answer goes, as UTF-8 JSON, into
// the shared memory the driver made.
#include <windows.h>

#include <cstdio>
#include <string>

#include "tests/e2e/text_fit_probe.h"

namespace {

using text_fit::kAnswerBytes;
using text_fit::kAnswerMapping;
using text_fit::kAskMessage;

std::string Utf8(const wchar_t* wide) {
  int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n > 0 ? n : 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, &out[0], n, nullptr, nullptr);
  out.pop_back();
  return out;
}

// Texts of the dialog carry no quotes or backslashes, but a label could; they are escaped.
std::string Json(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\')
      out += '\\';
    out += c;
  }
  return out + "\"";
}

// The width a label may take: a push button draws its text inside its raised edge; a static
// text and a group box's caption start at the control's left edge.
LONG Room(HWND control, const RECT& client, bool button) {
  LONG style = GetWindowLongW(control, GWL_STYLE);
  bool push = button && (style & BS_TYPEMASK) <= BS_DEFPUSHBUTTON;
  return client.right - (push ? 2 * GetSystemMetrics(SM_CXEDGE) : 0);
}

struct Labels {
  std::string json = "[";
};

BOOL CALLBACK MeasureLabel(HWND control, LPARAM param) {
  auto* labels = reinterpret_cast<Labels*>(param);
  wchar_t cls[32] = {}, text[256] = {}, face[LF_FACESIZE] = {};
  GetClassNameW(control, cls, 32);
  bool button = lstrcmpiW(cls, L"Button") == 0;
  if ((!button && lstrcmpiW(cls, L"Static") != 0) || GetWindowTextW(control, text, 256) == 0)
    return TRUE;
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  SIZE extent{};
  GetTextExtentPoint32W(dc, text, lstrlenW(text), &extent);
  GetTextFaceW(dc, LF_FACESIZE, face);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  RECT client{};
  GetClientRect(control, &client);
  char numbers[160];
  std::snprintf(numbers, sizeof numbers,
                ",\"id\":%d,\"width\":%ld,\"height\":%ld,\"room\":%ld,\"clientHeight\":%ld}",
                GetDlgCtrlID(control), extent.cx, extent.cy, Room(control, client, button),
                client.bottom);
  labels->json += (labels->json.size() > 1 ? "," : "") + std::string("{\"class\":") +
                  Json(Utf8(cls)) + ",\"text\":" + Json(Utf8(text)) +
                  ",\"face\":" + Json(Utf8(face)) + numbers;
  return TRUE;
}

void Answer(HWND dialog) {
  Labels labels;
  EnumChildWindows(dialog, MeasureLabel, reinterpret_cast<LPARAM>(&labels));
  labels.json += "]";
  HANDLE mapping = OpenFileMappingW(FILE_MAP_WRITE, FALSE, kAnswerMapping);
  if (mapping == nullptr)
    return;
  if (void* view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, kAnswerBytes)) {
    lstrcpynA(static_cast<char*>(view), labels.json.c_str(), kAnswerBytes);
    UnmapViewOfFile(view);
  }
  CloseHandle(mapping);
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK
    TextFitHook(int code, WPARAM wParam, LPARAM lParam) {
  static const UINT ask = RegisterWindowMessageW(kAskMessage);
  const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && message->message == ask) {
    Answer(message->hwnd);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}
