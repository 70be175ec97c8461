// The C runtime's wide wildcard enumeration, which matches as the system does (case-
// insensitively). The wide names are the true ones: the ANSI enumeration would give a name with
// characters code page 932 lacks as a look-alike ("u.wav" for "ü.wav"), which leads to another
// file or none. Such names are left out; every other name is passed on in code page 932.
#include <windows.h>
#include <io.h>

#include "support/files/ansi_names.h"
#include "support/folders/folder_scan.h"

namespace vorlandix {

void ForEachWavName(const std::string& folder, const std::function<void(const char*)>& visit) {
  // The slash goes in even after a trailing separator ("C:\" gives "C:\/*.wav"): the system
  // reads doubled separators as one.
  std::wstring pattern;
  if (!WideName(folder + "/*.wav", &pattern)) {
    return;
  }
  _wfinddata_t found;
  intptr_t search = _wfindfirst(pattern.c_str(), &found);
  if (search == -1) {
    return;
  }
  do {
    std::string name;
    if (ExactAnsiName(found.name, &name)) {
      visit(name.c_str());
    }
  } while (_wfindnext(search, &found) == 0);
  _findclose(search);
}

// The folder's own entry, as the wildcard search of ForEachWavName will find it.
bool IsReadableFolder(const std::string& folder) {
  DWORD attributes = GetFileAttributesA((folder.empty() ? std::string("\\") : folder).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace vorlandix
