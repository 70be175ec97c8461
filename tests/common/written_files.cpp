#include "tests/common/written_files.h"

#include "tests/common/temp_dir.h"

namespace vorlandix::testing {

size_t FilesBeingWrittenIn(const std::filesystem::path& folder) {
  size_t named = 0;
  for (const std::string& name : SortedNames(folder)) {
    named += name.rfind("~vorlandix-", 0) == 0 ? 1 : 0;
  }
  return named + UnnamedFilesOpenIn(folder);
}

}  // namespace vorlandix::testing
