// The kernel copies between the two descriptors itself (copy_file_range): no pass through user
// memory, and the file system may share or clone the blocks. Where it cannot (another file
// system, an old kernel, a file kind it refuses) the plain loop takes over for good.
// VORLANDIX_PLAIN_COPY=1 forces the plain loop, so that both paths can be measured and tested
// on one machine.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "cli/fast_copier.h"

namespace vorlandix::cli {
namespace {

// Large enough that the calls cost nothing, small enough that the progress bar moves.
constexpr uint32_t kKernelBlockSize = 16u << 20;

bool PlainCopyForced() {
  const char* value = std::getenv("VORLANDIX_PLAIN_COPY");
  return value != nullptr && *value != '\0' && *value != '0';
}

// The errors that say the output cannot take more; any other error may come from either side,
// and the plain loop, which reads and writes apart, tells which.
bool OutputIsFull(int error) {
  return error == ENOSPC || error == EFBIG || error == EDQUOT;
}

class KernelCopier final : public BlockCopier {
 public:
  KernelCopier() : plain_(kPlainBlockSize), useKernel_(!PlainCopyForced()) {}

  CopyStep CopyBlock(int input, int output, uint32_t limit) override {
    if (!useKernel_) {
      return plain_.CopyBlock(input, output, limit);
    }
    uint32_t want = std::min(limit, kKernelBlockSize);
    uint32_t done = 0;
    while (done < want) {
      ssize_t n = copy_file_range(input, nullptr, output, nullptr, want - done, 0);
      if (n > 0) {
        done += static_cast<uint32_t>(n);
      } else if (n == 0) {
        return {done, CopyFault::kRead};  // the input ended before its data size
      } else if (errno == EINTR) {
        continue;
      } else if (OutputIsFull(errno)) {
        return {done, CopyFault::kWrite};
      } else {
        useKernel_ = false;
        return done > 0 ? CopyStep{done, CopyFault::kNone} : plain_.CopyBlock(input, output, limit);
      }
    }
    return {done, CopyFault::kNone};
  }

 private:
  BufferCopier plain_;
  bool useKernel_;
};

}  // namespace

std::unique_ptr<BlockCopier> MakeFastCopier() {
  return std::make_unique<KernelCopier>();
}

}  // namespace vorlandix::cli
