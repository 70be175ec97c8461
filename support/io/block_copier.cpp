#include "support/io/block_copier.h"

#include <algorithm>
#include <limits>

#include "support/files/file_io.h"
#include "support/files/file_probe.h"

namespace vorlandix {

// Offsets a 32-bit seek reaches, every offset of the dialog's inputs among them, go through the
// file layer's own seek; only the command line's large files need the 64-bit one.
bool BlockCopier::BeginInput(int input, int64_t offset) {
  if (offset <= std::numeric_limits<int32_t>::max()) {
    return FileSeek(input, static_cast<int32_t>(offset), kSeekSet) == offset;
  }
  return FileSeek64(input, offset, kSeekSet) == offset;
}

SharedBlocks BlockCopier::ShareBlocks(int, int64_t, int, int64_t, uint64_t) {
  return {0, 0};
}

BufferCopier::BufferCopier(int32_t blockSize)
    : buffer_(static_cast<size_t>(blockSize)), blockSize_(static_cast<uint32_t>(blockSize)) {}

CopyStep BufferCopier::CopyBlock(int input, int output, uint32_t limit) {
  auto n = static_cast<int32_t>(std::min(limit, blockSize_));
  if (FileRead(input, buffer_.data(), n) != n) {
    return {0, CopyFault::kRead};
  }
  WriteError error;
  int32_t written = WriteFully(output, buffer_.data(), n, &error);
  if (written != n) {
    return {static_cast<uint32_t>(written), CopyFault::kWrite, error};
  }
  return {static_cast<uint32_t>(n), CopyFault::kNone};
}

}  // namespace vorlandix
