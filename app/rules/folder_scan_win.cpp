// The C runtime's wildcard enumeration, which matches as the system does (case-insensitively).
#include <io.h>

#include "app/rules/folder_scan.h"

namespace vorlandix {

void ForEachWavName(const std::string& folder, const std::function<void(const char*)>& visit) {
  // The slash goes in even after a trailing separator ("C:\" gives "C:\/*.wav"): the system
  // reads doubled separators as one.
  std::string pattern = folder + "/*.wav";
  _finddata_t found;
  intptr_t search = _findfirst(pattern.c_str(), &found);
  if (search == -1) {
    return;
  }
  do {
    visit(found.name);
  } while (_findnext(search, &found) == 0);
  _findclose(search);
}

}  // namespace vorlandix
