// The C runtime's wide wildcard enumeration, which matches as the system does (case-
// insensitively). The wide names are the true ones: the ANSI enumeration would give a name with
// characters code page 932 lacks as a look-alike ("u.wav" for "ü.wav"), which leads to another
// file or none. Such names are left out and counted; every other name is passed on in code page
// 932.
#include <io.h>

#include "support/ansi_names.h"
#include "support/folder_scan.h"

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

}  // namespace vorlandix
