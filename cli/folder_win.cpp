#include <windows.h>

#include "cli/folder.h"

namespace vorlandix::cli {

// The folder's own entry, as the folder scan's wildcard search will find it.
bool IsReadableFolder(const std::string& folder) {
  DWORD attributes = GetFileAttributesA((folder.empty() ? std::string("\\") : folder).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace vorlandix::cli
