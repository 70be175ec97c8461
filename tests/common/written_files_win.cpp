#include "tests/common/written_files.h"

namespace vorlandix::testing {

size_t UnnamedFilesOpenIn(const std::filesystem::path&) {
  return 0;
}

}  // namespace vorlandix::testing
