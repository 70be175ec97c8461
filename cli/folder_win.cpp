#include <windows.h>

#include "cli/folder.h"
#include "support/ansi_names.h"

namespace vorlandix::cli {

// The folder's own entry, as the folder scan's wildcard search will find it.
bool IsReadableFolder(const std::string& folder) {
  DWORD attributes = GetFileAttributesA((folder.empty() ? std::string("\\") : folder).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The folder's last character is looked at in UTF-16: a trail byte of code page 932 can be the
// backslash's byte.
std::string InFolder(const std::string& folder, const std::string& name) {
  std::wstring wide;
  bool separated = WideName(folder, &wide) && !wide.empty() &&
                   (wide.back() == L'\\' || wide.back() == L'/' || wide.back() == L':');
  return folder + (separated ? "" : "\\") + name;
}

}  // namespace vorlandix::cli
