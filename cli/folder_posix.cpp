/*
 * Tests a folder by really opening it and joins entry names with a slash; both functions take an
 * empty folder name as the root.
 */
#include <dirent.h>

#include "cli/folder.h"

namespace vorlandix::cli {

bool IsReadableFolder(const std::string& folder) {
  DIR* dir = opendir((folder + "/").c_str());
  if (dir == nullptr) {
    return false;
  }
  closedir(dir);
  return true;
}

std::string InFolder(const std::string& folder, const std::string& name) {
  return folder + (!folder.empty() && folder.back() == '/' ? "" : "/") + name;
}

}  // namespace vorlandix::cli
