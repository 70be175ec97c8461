// File identity is the device and inode pair; rename replaces atomically within one file system.
#include <sys/stat.h>

#include <cstdio>

#include "support/file_names.h"

namespace vorlandix {

bool GetFileIdentity(const char* path, FileIdentity* identity) {
  struct stat status;
  if (stat(path, &status) != 0) {
    return false;
  }
  identity->volume = static_cast<uint64_t>(status.st_dev);
  identity->index = static_cast<uint64_t>(status.st_ino);
  return true;
}

int FileReplace(const char* from, const char* to) {
  return std::rename(from, to) == 0 ? 1 : 0;
}

std::string SiblingPath(const std::string& path, const std::string& name) {
  size_t slash = path.rfind('/');
  return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + name;
}

}  // namespace vorlandix
