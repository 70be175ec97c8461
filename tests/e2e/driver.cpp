// A small program that drives Vorlandix from outside, in the same Wine prefix: it finds the
// dialog and the windows it owns, reads their state and presses their buttons, as a person's
// clicks and keys would, and prints what it saw as UTF-8 (JSON for anything structured).
//
//   driver find TIMEOUT_MS                  wait for the visible main dialog; print its handle
//   driver state DIALOG                     lists, texts, progress, focus, placement (JSON)
//   driver boxes DIALOG                     visible message boxes owned by it (JSON)
//   driver press WINDOW ID                  post a click on button ID of WINDOW
//   driver item DIALOG LIST INDEX           screen point of a list item's centre
//   driver save DIALOG PATH|-               fill in and confirm the save dialog (- cancels)
//   driver browse DIALOG PATH|-             choose a folder in the folder picker (- cancels)
//   driver alive DIALOG                     1 while the window exists, else 0
//   driver handles DIALOG                   the kernel handle count of the dialog's process
//   driver counts DIALOG                    the lists' lengths, the selection, the format text
//   driver handle-list DIALOG               each handle of the dialog's process: type, name
//   driver fit DIALOG                       each label's text extent in its control's font (JSON)
//   driver serve                            commands from standard input (see Serve)
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/common/handle_count_win.h"
#include "tests/e2e/text_fit_probe.h"

namespace {

constexpr int kFoundList = 1001;
constexpr int kJoinList = 1003;
constexpr int kFormatText = 1005;
constexpr int kSizeText = 1007;
constexpr int kProgress = 1008;
constexpr int kFileNameEdit = 0x47C;
constexpr UINT kSetSelectionW = WM_USER + 103;  // BFFM_SETSELECTIONW

std::string Utf8(const std::wstring& wide) {
  if (wide.empty())
    return "";
  int n = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, &out[0], n, nullptr, nullptr);
  out.pop_back();
  return out;
}

std::wstring Wide(const char* utf8) {
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8, -1, &out[0], n);
  out.pop_back();
  return out;
}

std::string Json(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
      out += buffer;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

HWND Handle(const char* text) {
  return reinterpret_cast<HWND>(std::strtoull(text, nullptr, 0));
}

// Cross-process texts are read through the wide messages: Wine marshals those correctly.
std::wstring WindowText(HWND window) {
  LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]));
  text.resize(wcslen(text.c_str()));
  return text;
}

std::string ListItems(HWND list) {
  std::string out = "[";
  LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    LRESULT length = SendMessageW(list, LB_GETTEXTLEN, i, 0);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(&text[0]));
    text.resize(wcslen(text.c_str()));
    LRESULT size = SendMessageW(list, LB_GETITEMDATA, i, 0);
    char item[64];
    std::snprintf(item, sizeof item, ",\"size\":%lu}", static_cast<unsigned long>(size));
    out += (i ? "," : "") + std::string("{\"path\":") + Json(Utf8(text)) + item;
  }
  return out + "]";
}

std::string RectJson(const RECT& r) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "[%ld,%ld,%ld,%ld]", r.left, r.top, r.right, r.bottom);
  return buffer;
}

int FocusId(HWND dialog) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  DWORD thread = GetWindowThreadProcessId(dialog, nullptr);
  if (!GetGUIThreadInfo(thread, &info) || info.hwndFocus == nullptr)
    return 0;
  return GetDlgCtrlID(info.hwndFocus);
}

int Find(int timeoutMs) {
  for (int waited = 0; waited <= timeoutMs; waited += 50) {
    HWND dialog = FindWindowW(L"#32770", L"Vorlandix");
    if (dialog != nullptr && IsWindowVisible(dialog)) {
      std::printf("%lu\n", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(dialog)));
      return 0;
    }
    Sleep(50);
  }
  return 1;
}

int State(HWND dialog) {
  RECT window, work;
  GetWindowRect(dialog, &window);
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  LRESULT progress = SendMessageW(GetDlgItem(dialog, kProgress), PBM_GETPOS, 0, 0);
  std::printf(
      "{\"found\":%s,\"join\":%s,\"format\":%s,\"size\":%s,\"progress\":%ld,\"focus\":%d,"
      "\"foundSelection\":%ld,\"rect\":%s,\"workArea\":%s,\"visible\":%d,\"iconic\":%d}\n",
      ListItems(GetDlgItem(dialog, kFoundList)).c_str(),
      ListItems(GetDlgItem(dialog, kJoinList)).c_str(),
      Json(Utf8(WindowText(GetDlgItem(dialog, kFormatText)))).c_str(),
      Json(Utf8(WindowText(GetDlgItem(dialog, kSizeText)))).c_str(), static_cast<long>(progress),
      FocusId(dialog),
      static_cast<long>(SendMessageW(GetDlgItem(dialog, kFoundList), LB_GETCURSEL, 0, 0)),
      RectJson(window).c_str(), RectJson(work).c_str(), IsWindowVisible(dialog) ? 1 : 0,
      IsIconic(dialog) ? 1 : 0);
  return 0;
}

struct OwnedSearch {
  HWND owner;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectOwned(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<OwnedSearch*>(param);
  wchar_t cls[32] = {};
  GetClassNameW(window, cls, 32);
  if (IsWindowVisible(window) && GetWindow(window, GW_OWNER) == search->owner &&
      wcscmp(cls, L"#32770") == 0) {
    search->found.push_back(window);
  }
  return TRUE;
}

std::vector<HWND> OwnedDialogs(HWND owner) {
  OwnedSearch search{owner, {}};
  EnumWindows(CollectOwned, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// A message box's text is its static control 0xFFFF; its buttons are the standard ids. An owned
// dialog without that control is not a message box: the save dialog, for one, shows briefly
// without its title while it closes.
int Boxes(HWND dialog) {
  std::string out = "[";
  bool first = true;
  for (HWND box : OwnedDialogs(dialog)) {
    HWND text = GetDlgItem(box, 0xFFFF);
    if (text == nullptr)
      continue;
    std::string buttons = "[";
    for (int id : {IDOK, IDCANCEL, IDYES, IDNO}) {
      if (GetDlgItem(box, id) != nullptr) {
        buttons += (buttons.size() > 1 ? "," : "") + std::to_string(id);
      }
    }
    out += std::string(first ? "" : ",") +
           "{\"handle\":" + std::to_string(reinterpret_cast<uintptr_t>(box)) +
           ",\"title\":" + Json(Utf8(WindowText(box))) +
           ",\"text\":" + Json(Utf8(WindowText(text))) + ",\"buttons\":" + buttons + "]}";
    first = false;
  }
  std::printf("%s]\n", out.c_str());
  return 0;
}

// Posted, not sent: a button that opens a modal loop would otherwise hold the driver.
int Press(HWND window, int id) {
  HWND button = GetDlgItem(window, id);
  if (button == nullptr) {
    return PostMessageW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0) ? 0 : 1;
  }
  return PostMessageW(button, BM_CLICK, 0, 0) ? 0 : 1;
}

int Item(HWND dialog, int listId, int index) {
  HWND list = GetDlgItem(dialog, listId);
  RECT r{};
  if (SendMessageW(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r)) == LB_ERR)
    return 1;
  POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ClientToScreen(list, &centre);
  std::printf("%ld %ld\n", centre.x, centre.y);
  return 0;
}

HWND WaitOwnedDialog(HWND owner, const wchar_t* title, int timeoutMs) {
  for (int waited = 0; waited <= timeoutMs; waited += 50) {
    for (HWND window : OwnedDialogs(owner)) {
      if (WindowText(window) == title)
        return window;
    }
    Sleep(50);
  }
  return nullptr;
}

// The picker of this title that the dialog opened; "-" as the answer cancels it, and then, as
// when no picker appears, the result is null and *status what the command returns.
HWND PickerToAnswer(HWND dialog, const wchar_t* title, const char* answer, int* status) {
  HWND picker = WaitOwnedDialog(dialog, title, 10000);
  *status = 1;
  if (picker != nullptr && std::strcmp(answer, "-") == 0) {
    *status = PostMessageW(picker, WM_COMMAND, IDCANCEL, 0) ? 0 : 1;
    return nullptr;
  }
  return picker;
}

int Save(HWND dialog, const char* path) {
  int status;
  HWND save = PickerToAnswer(dialog, L"名前を付けて保存", path, &status);
  if (save == nullptr)
    return status;
  std::wstring wide = Wide(path);
  SendMessageW(GetDlgItem(save, kFileNameEdit), WM_SETTEXT, 0,
               reinterpret_cast<LPARAM>(wide.c_str()));
  return PostMessageW(save, WM_COMMAND, IDOK, 0) ? 0 : 1;
}

// The picker expands and selects a folder given as a path; the path must live in its process.
bool SelectFolder(HWND picker, const std::wstring& path) {
  DWORD process = 0;
  GetWindowThreadProcessId(picker, &process);
  HANDLE target = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, process);
  if (target == nullptr)
    return false;
  size_t bytes = (path.size() + 1) * sizeof(wchar_t);
  void* remote = VirtualAllocEx(target, nullptr, bytes, MEM_COMMIT, PAGE_READWRITE);
  bool ok = remote != nullptr && WriteProcessMemory(target, remote, path.c_str(), bytes, nullptr);
  if (ok) {
    SendMessageW(picker, kSetSelectionW, TRUE, reinterpret_cast<LPARAM>(remote));
  }
  CloseHandle(target);  // the few bytes stay in the picker's process until it ends
  return ok;
}

int Browse(HWND dialog, const char* path) {
  int status;
  HWND picker = PickerToAnswer(dialog, L"フォルダーの参照", path, &status);
  if (picker == nullptr)
    return status;
  // The first attempt can fail while the tree is still reading a folder: try again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (!SelectFolder(picker, Wide(path)))
      return 1;
    Sleep(300);
  }
  return PostMessageW(picker, WM_COMMAND, IDOK, 0) ? 0 : 1;
}

}  // namespace

// Arguments are taken in UTF-16 and turned into UTF-8, so that paths with characters beyond the
// ANSI code page arrive intact.
std::vector<std::string> Arguments() {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 0; i < count; ++i) {
    args.push_back(Utf8(wide[i]));
  }
  LocalFree(wide);
  return args;
}

// Cheap enough for lists of thousands of entries, which state would read item by item.
int Counts(HWND dialog) {
  auto count = [&](int id) {
    return static_cast<long>(SendMessageW(GetDlgItem(dialog, id), LB_GETCOUNT, 0, 0));
  };
  std::printf("{\"found\":%ld,\"join\":%ld,\"foundSelection\":%ld,\"format\":%s}\n",
              count(kFoundList), count(kJoinList),
              static_cast<long>(SendMessageW(GetDlgItem(dialog, kFoundList), LB_GETCURSEL, 0, 0)),
              Json(Utf8(WindowText(GetDlgItem(dialog, kFormatText)))).c_str());
  return 0;
}

int Handles(HWND dialog) {
  DWORD process = 0;
  GetWindowThreadProcessId(dialog, &process);
  int count = process == 0 ? -1 : vorlandix::testing::HandleCountOf(process);
  return count < 0 ? 1 : (std::printf("%d\n", count) < 0);
}

// Each handle's value, type and name, to tell the program's own handles from the system's.
int HandleList(HWND dialog) {
  DWORD process = 0;
  GetWindowThreadProcessId(dialog, &process);
  std::string out = "[";
  for (const auto& handle : vorlandix::testing::HandlesOf(process)) {
    out += (out.size() > 1 ? "," : "") + std::string("{\"value\":") + std::to_string(handle.value) +
           ",\"type\":" + Json(Utf8(handle.type)) + ",\"name\":" + Json(Utf8(handle.name)) + "}";
  }
  std::printf("%s]\n", out.c_str());
  return 0;
}

// The probe lies beside the driver; its hook runs on the dialog's thread for the one message
// sent here, and leaves its answer in memory the driver shares with it.
int Fit(HWND dialog) {
  wchar_t path[MAX_PATH];
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring probePath(path, length);
  probePath = probePath.substr(0, probePath.find_last_of(L"\\/") + 1) + L"text_fit_probe.dll";
  HMODULE probe = LoadLibraryW(probePath.c_str());
  FARPROC hook = probe ? GetProcAddress(probe, text_fit::kHookName) : nullptr;
  HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                      text_fit::kAnswerBytes, text_fit::kAnswerMapping);
  auto* answer = static_cast<char*>(
      mapping ? MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, text_fit::kAnswerBytes) : nullptr);
  DWORD thread = GetWindowThreadProcessId(dialog, nullptr);
  HHOOK installed = nullptr;
  if (hook != nullptr && answer != nullptr) {
    installed = SetWindowsHookExW(
        WH_CALLWNDPROC, reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(hook)), probe, thread);
  }
  int status = 1;
  if (installed != nullptr) {
    SendMessageW(dialog, RegisterWindowMessageW(text_fit::kAskMessage), 0, 0);
    UnhookWindowsHookEx(installed);
    status = answer[0] == '[' ? 0 : 1;
    if (status == 0)
      std::printf("%s\n", answer);
  }
  if (answer != nullptr)
    UnmapViewOfFile(answer);
  if (mapping != nullptr)
    CloseHandle(mapping);
  if (probe != nullptr)
    FreeLibrary(probe);
  return status;
}

// One command, its words as on a command line (args[0] is the program's name).
int Run(std::vector<std::string>& args) {
  int argc = static_cast<int>(args.size());
  if (argc < 3) {
    std::puts("usage: driver COMMAND ARGS (see the source)");
    return 2;
  }
  const std::string& command = args[1];
  if (command == "find") {
    return Find(std::atoi(args[2].c_str()));
  }
  HWND window = Handle(args[2].c_str());
  const char* extra = argc > 3 ? args[3].c_str() : "";
  int number = std::atoi(extra);
  if (command == "alive") {
    return std::printf("%d\n", IsWindow(window) ? 1 : 0) < 0;
  }
  if (command == "state")
    return State(window);
  if (command == "counts")
    return Counts(window);
  if (command == "boxes")
    return Boxes(window);
  if (command == "handles")
    return Handles(window);
  if (command == "handle-list")
    return HandleList(window);
  if (command == "fit")
    return Fit(window);
  if (command == "press" && argc == 4)
    return Press(window, number);
  if (command == "item" && argc == 5)
    return Item(window, number, std::atoi(args[4].c_str()));
  if (command == "save" && argc == 4)
    return Save(window, extra);
  if (command == "browse" && argc == 4)
    return Browse(window, extra);
  std::puts("driver: unknown command");
  return 2;
}

// Commands from standard input, one a line, words separated by tabs (a path may hold spaces).
// After each command's output comes a line ".end STATUS", flushed, so one driver process
// serves a whole session.
int Serve() {
  // Binary streams: the lines stay as sent, and the reader sees no carriage returns.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  std::string line;
  int c;
  while ((c = std::getchar()) != EOF) {
    if (c != '\n') {
      line += static_cast<char>(c);
      continue;
    }
    std::vector<std::string> args{"driver"};
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
      args.push_back(line.substr(start, tab - start));
    }
    args.push_back(line.substr(start));
    line.clear();
    int status = Run(args);
    std::printf(".end %d\n", status);
    std::fflush(stdout);
  }
  return 0;
}

int main() {
  std::vector<std::string> args = Arguments();
  if (args.size() == 2 && args[1] == "serve") {
    return Serve();
  }
  int status = Run(args);
  std::fflush(stdout);
  return status;
}
