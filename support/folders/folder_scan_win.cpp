// The C runtime's wide wildcard enumeration, which matches as the system does (case-
// insensitively). The wide names are the true ones: the ANSI enumeration would give a name with
// characters code page 932 lacks as a look-alike ("u.wav" for "ü.wav"), which leads to another
// file or none. Such names are left out and counted; every other name is passed on in code page
// 932.
#include <windows.h>
#include <io.h>

#include <string>

#include "support/files/windows/ansi_names.h"
#include "support/folders/folder_scan.h"

namespace vorlandix {

size_t ForEachWavName(const std::string& folder, const std::function<void(const char*)>& visit) {
  // The slash goes in even after a trailing separator ("C:\" gives "C:\/*.wav"): the system
  // reads doubled separators as one.
  std::wstring pattern;
  if (!WideName(folder + "/*.wav", &pattern)) {
    return 0;
  }
  _wfinddata_t found;
  intptr_t search = _wfindfirst(pattern.c_str(), &found);
  if (search == -1) {
    return 0;
  }
  size_t leftOut = 0;
  do {
    std::string name;
    if (ExactAnsiName(found.name, &name)) {
      visit(name.c_str());
    } else {
      ++leftOut;
    }
  } while (_wfindnext(search, &found) == 0);
  _findclose(search);
  return leftOut;
}

// The folder's own entry, as the wildcard search of ForEachWavName will find it.
namespace {

// The system's text for an error, without its line break.
std::string SystemText(DWORD error) {
  char text[512] = {};
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                error, 0, text, sizeof text, nullptr);
  while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n' ||
                        text[length - 1] == ' ' || text[length - 1] == '.')) {
    --length;
  }
  return length == 0 ? "error " + std::to_string(error) : std::string(text, length);
}

FolderState Unreadable(DWORD error, std::string* cause) {
  if (cause != nullptr) {
    *cause = SystemText(error);
  }
  return FolderState::kUnreadable;
}

}  // namespace

FolderState FolderStateOf(const std::string& folder, std::string* cause) {
  const std::string name = folder.empty() ? std::string("\\") : folder;
  DWORD attributes = GetFileAttributesA(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
                   error == ERROR_INVALID_NAME || error == ERROR_BAD_NETPATH
               ? FolderState::kMissing
               : Unreadable(error, cause);
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return FolderState::kNotAFolder;
  }
  // A folder the user may not list refuses the enumeration itself; an empty one finds its "."
  // entry.
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((name + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    return error == ERROR_ACCESS_DENIED ? Unreadable(error, cause) : FolderState::kReadable;
  }
  FindClose(search);
  return FolderState::kReadable;
}

// The folder's last character is looked at in UTF-16: a trail byte of code page 932 can be the
// backslash's byte.
std::string InFolder(const std::string& folder, const std::string& name) {
  std::wstring wide;
  bool separated = WideName(folder, &wide) && !wide.empty() &&
                   (wide.back() == L'\\' || wide.back() == L'/' || wide.back() == L':');
  return folder + (separated ? "" : "\\") + name;
}

}  // namespace vorlandix
