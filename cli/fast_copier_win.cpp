// Windows has no copy between two C runtime descriptors: large blocks through one buffer.
#include "cli/fast_copier.h"

namespace vorlandix::cli {

std::unique_ptr<BlockCopier> MakeFastCopier() {
  return std::make_unique<BufferCopier>(kPlainBlockSize);
}

}  // namespace vorlandix::cli
