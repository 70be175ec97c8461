// The kernel copies between the two descriptors itself (copy_file_range): no pass through user
// memory, and the file system may share or clone the blocks. Where it cannot (another file
// system, an old kernel, a file kind it refuses) the plain loop takes over for good.
// VORLANDIX_PLAIN_COPY=1 forces the plain loop, so that both paths can be measured and tested
// on one machine. Both read the input at positions of their own: no seek per input. Whole
// blocks are shared on request (FICLONERANGE) whichever way the bytes are copied: sharing is no
// copy.
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/statvfs.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "support/files/file_io.h"
#include "support/files/file_probe.h"
#include "support/io/fast_copier.h"
#include "support/io/write_error.h"

namespace vorlandix::cli {
namespace {

// Large enough that the calls cost nothing, small enough that the progress bar moves.
constexpr uint32_t kKernelBlockSize = 16u << 20;
// The page cache builds a file written from a 64 KiB boundary on of 64 KiB folios, and one
// written from elsewhere of small ones, which the kernel copies into at about 0.75 times the
// speed (ext4, Linux 6). An input's first kernel copy therefore ends at the output's next 64 KiB
// boundary, when enough follows to be worth the extra call.
constexpr int64_t kFolioBytes = 64 << 10;
constexpr uint32_t kWorthAligning = 1u << 20;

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
  KernelCopier()
      : buffer_(static_cast<uint32_t>(kPlainBlockSize)), useKernel_(!PlainCopyForced()) {}

  bool BeginInput(int, int64_t offset) override {
    offset_ = offset;
    firstBlock_ = true;
    return true;
  }

  // The file system's block, which FICLONERANGE takes whole: the range's whole blocks in the
  // output, and the input's that lie at the same distance. Any refusal (EOPNOTSUPP, EXDEV,
  // EINVAL for a block of another size, ETXTBSY, ...) leaves the output as it was, and the
  // caller copies.
  SharedBlocks ShareBlocks(int input, int64_t inOffset, int output, int64_t outOffset,
                           uint64_t size) override {
    struct statvfs fs;
    if (inOffset < 0 || outOffset < 0 || fstatvfs(output, &fs) != 0 || fs.f_bsize == 0) {
      return {0, 0};
    }
    const uint64_t block = fs.f_bsize;
    const auto in = static_cast<uint64_t>(inOffset);
    const auto out = static_cast<uint64_t>(outOffset);
    const uint64_t first = (out + block - 1) / block * block;
    const uint64_t end = (out + size) / block * block;
    if (in % block != out % block || end <= first) {
      return {0, 0};
    }
    file_clone_range range{};
    range.src_fd = input;
    range.src_offset = in + (first - out);
    range.src_length = end - first;
    range.dest_offset = first;
    if (ioctl(output, FICLONERANGE, &range) != 0) {
      return {0, 0};
    }
    return {first - out, end - first};
  }

  CopyStep CopyBlock(int input, int output, uint32_t limit) override {
    CopyStep step =
        useKernel_ ? KernelBlock(input, output, limit) : PlainBlock(input, output, limit);
    firstBlock_ = false;
    return step;
  }

 private:
  CopyStep KernelBlock(int input, int output, uint32_t limit) {
    uint32_t want = std::min(limit, kKernelBlockSize);
    if (firstBlock_) {
      want = ToFolioBoundary(output, want);
    }
    uint32_t done = 0;
    while (done < want) {
      off_t from = offset_;
      ssize_t n = copy_file_range(input, &from, output, nullptr, want - done, 0);
      if (n > 0) {
        done += static_cast<uint32_t>(n);
        Advance(static_cast<uint32_t>(n));
      } else if (n == 0) {
        return {done, CopyFault::kRead};  // the input ended before its data size
      } else if (errno == EINTR) {
        continue;
      } else if (OutputIsFull(errno)) {
        return {done, CopyFault::kWrite, LastWriteError()};
      } else {
        useKernel_ = false;
        return done > 0 ? CopyStep{done, CopyFault::kNone} : PlainBlock(input, output, limit);
      }
    }
    return {done, CopyFault::kNone};
  }

  CopyStep PlainBlock(int input, int output, uint32_t limit) {
    auto n = static_cast<int32_t>(std::min(limit, static_cast<uint32_t>(kPlainBlockSize)));
    if (FileReadAt(input, buffer_.data(), n, offset_) != n) {
      return {0, CopyFault::kRead};
    }
    WriteError error;
    int32_t written = WriteFully(output, buffer_.data(), n, &error);
    if (written != n) {
      Advance(static_cast<uint32_t>(written));
      return {static_cast<uint32_t>(written), CopyFault::kWrite, error};
    }
    Advance(static_cast<uint32_t>(n));
    return {static_cast<uint32_t>(n), CopyFault::kNone};
  }

  // The output's position is asked once per join and followed from then on: only the kernel
  // copy moves it while inputs are copied.
  uint32_t ToFolioBoundary(int output, uint32_t want) {
    if (output != output_) {
      output_ = output;
      outputPosition_ = FileSeek64(output, 0, kSeekCur);
    }
    if (outputPosition_ < 0) {
      return want;
    }
    auto toBoundary =
        static_cast<uint32_t>((kFolioBytes - outputPosition_ % kFolioBytes) % kFolioBytes);
    return toBoundary > 0 && want >= toBoundary + kWorthAligning ? toBoundary : want;
  }

  void Advance(uint32_t n) {
    offset_ += n;
    if (outputPosition_ >= 0) {
      outputPosition_ += n;
    }
  }

  PageBuffer buffer_;
  bool useKernel_;
  int64_t offset_ = 0;  // where the input's next byte to copy lies
  bool firstBlock_ = false;
  int output_ = 0;
  int64_t outputPosition_ = -1;  // -1: not known
};

}  // namespace

std::unique_ptr<BlockCopier> MakeFastCopier() {
  return std::make_unique<KernelCopier>();
}

}  // namespace vorlandix::cli
