// /proc shows a descriptor of a file without a name as "folder/#inode (deleted)".
#include <filesystem>
#include <string>

#include "tests/common/written_files.h"

namespace vorlandix::testing {

size_t UnnamedFilesOpenIn(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  const std::string prefix = fs::canonical(folder).string() + "/#";
  const std::string suffix = " (deleted)";
  size_t count = 0;
  std::error_code gone;  // a descriptor closed during the walk
  for (const fs::directory_entry& fd : fs::directory_iterator("/proc/self/fd", gone)) {
    std::string target = fs::read_symlink(fd.path(), gone).string();
    bool unnamed = target.rfind(prefix, 0) == 0 && target.size() > prefix.size() + suffix.size() &&
                   target.compare(target.size() - suffix.size(), suffix.size(), suffix) == 0;
    count += unnamed ? 1 : 0;
  }
  return count;
}

}  // namespace vorlandix::testing
