/*
 * Tests a folder by opening it, so one without read permission fails too.
 */
#include <dirent.h>

#include "cli/folder.h"

namespace vorlandix::cli {

bool IsReadableFolder(const std::string& folder) {
  // The slash turns an empty name into the root folder.
  DIR* dir = opendir((folder + "/").c_str());
  if (dir == nullptr) {
    return false;
  }
  closedir(dir);
  return true;
}

}  // namespace vorlandix::cli
