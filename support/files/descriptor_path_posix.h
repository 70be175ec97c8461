#pragma once
// The name under which /proc shows an open descriptor's file. linkat with AT_SYMLINK_FOLLOW
// reaches a file without a name through it; unlike AT_EMPTY_PATH, that needs no privilege.
#include <string>

namespace vorlandix {

inline std::string DescriptorPath(int fd) {
  return "/proc/self/fd/" + std::to_string(fd);
}

}  // namespace vorlandix
