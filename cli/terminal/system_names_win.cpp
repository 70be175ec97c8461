// The command line arrives as UTF-16, split into arguments by the C runtime (__wgetmainargs);
// each argument is converted to the ANSI code page exactly (support/files/windows/ansi_names.h),
// and a name it could not hold is refused. The runtime's split needs no library beyond it: the
// shell's CommandLineToArgvW would load the shell and the window system with it, which costs
// every start under Wine more than the copy of a thousand small files.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>

// msvcrt.dll's own split of the wide command line, as a wide program's start-up calls it.
extern "C" int __cdecl __wgetmainargs(int* argc, wchar_t*** argv, wchar_t*** env, int wildcards,
                                      void* startup);

#include "cli/terminal/system_names.h"
#include "support/files/windows/ansi_names.h"
#include "support/folders/natural_order.h"

namespace vorlandix::cli {
namespace {

// The name for a message: every character the code page holds as itself, the others as
// <U+XXXX>, so that the user sees which name was refused and why.
std::string Shown(const std::wstring& wide) {
  std::string shown;
  for (size_t i = 0; i < wide.size();) {
    int units = IS_HIGH_SURROGATE(wide[i]) && i + 1 < wide.size() ? 2 : 1;
    std::string ansi;
    if (ExactAnsiName(wide.substr(i, static_cast<size_t>(units)), &ansi)) {
      shown += ansi;
    } else {
      unsigned code =
          units == 2 ? 0x10000u + ((wide[i] - 0xD800u) << 10) + (wide[i + 1] - 0xDC00u) : wide[i];
      char text[16];
      std::snprintf(text, sizeof text, "<U+%04X>", code);
      shown += text;
    }
    i += static_cast<size_t>(units);
  }
  return shown;
}

std::string Utf8(const std::wstring& wide) {
  int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr,
                                  0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), bytes,
                      nullptr, nullptr);
  return utf8;
}

// The name in the code page, or, where it cannot be held exactly, its shown form (and false).
bool Convert(const std::wstring& wide, std::string* name, UnheldName* unheld) {
  if (ExactAnsiName(wide, name)) {
    return true;
  }
  *unheld = {Shown(wide), Utf8(wide)};
  *name = unheld->shown;
  return false;
}

}  // namespace

bool ProgramArguments(int, char**, std::vector<std::string>* args,
                      std::vector<UnheldName>* unheld) {
  int count = 0;
  wchar_t** wide = nullptr;
  wchar_t** environment = nullptr;
  int newMode = 0;  // the runtime's _startupinfo: one int
  if (__wgetmainargs(&count, &wide, &environment, 0, &newMode) < 0 || wide == nullptr) {
    return false;
  }
  args->clear();
  for (int i = 1; i < count; ++i) {
    std::string name;
    UnheldName lacking;
    if (!Convert(wide[i], &name, &lacking)) {
      unheld->push_back(lacking);
    }
    args->push_back(name);
  }
  return true;
}

bool NameFromUtf8(const std::string& utf8, std::string* name, UnheldName* unheld) {
  int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                  static_cast<int>(utf8.size()), nullptr, 0);
  if (units <= 0 && !utf8.empty()) {
    *unheld = {utf8, utf8};
    return false;
  }
  std::wstring wide(static_cast<size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                      wide.data(), units);
  return Convert(wide, name, unheld);
}

bool IsHelpRequest(const std::string& arg) {
  return arg == "/?";
}

// The match is the system's own (_wfindfirst: case-insensitive, ? one character); folders and
// the entries "." and ".." are left out, as the shell leaves them out of a file pattern.
void ExpandWildcards(const std::string& arg, std::vector<std::string>* names,
                     std::vector<UnheldName>* unheld) {
  std::wstring pattern;
  if (arg.find_first_of("*?") == std::string::npos || !WideName(arg, &pattern)) {
    names->push_back(arg);
    return;
  }
  size_t folder = pattern.find_last_of(L"/\\:");
  std::wstring prefix = folder == std::wstring::npos ? L"" : pattern.substr(0, folder + 1);
  std::vector<std::string> matches;
  _wfinddata_t found;
  intptr_t search = _wfindfirst(pattern.c_str(), &found);
  if (search != -1) {
    do {
      if ((found.attrib & _A_SUBDIR) == 0) {
        std::string name;
        UnheldName lacking;
        if (!Convert(prefix + found.name, &name, &lacking)) {
          unheld->push_back(lacking);
        }
        matches.push_back(name);
      }
    } while (_wfindnext(search, &found) == 0);
    _findclose(search);
  }
  if (matches.empty()) {
    matches.push_back(arg);
  }
  std::sort(matches.begin(), matches.end(), NaturalLess);
  names->insert(names->end(), matches.begin(), matches.end());
}

int StandardOutputForData() {
  std::fflush(stdout);
  _setmode(1, _O_BINARY);
  return 1;
}

// A folder ends at a slash, a backslash or a drive's colon ("C:take.wav"). Code page 932 has
// lead bytes whose trail byte is the backslash's, so the name is searched in UTF-16.
std::string NameLabel(const std::string& path) {
  int units =
      MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(units > 0 ? units : 0), L'\0');
  MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), wide.data(), units);
  size_t folder = wide.find_last_of(L"/\\:");
  return Utf8(folder == std::wstring::npos ? wide : wide.substr(folder + 1));
}

}  // namespace vorlandix::cli
