/*
 * Name length, with separators left to each platform's SiblingPath.
 */
#include "support/files/file_names.h"

namespace vorlandix {

size_t NameBytes(const std::string& path) {
  // "out/a.txt" gives 9 - 4 = 5; a trailing slash gives 0.
  return path.size() - SiblingPath(path, "").size();
}

}  // namespace vorlandix
