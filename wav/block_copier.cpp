/*
 * Copies one block between two descriptors through a buffer the object keeps, and reports how many
 * bytes reached the output and which side failed.
 */
#include "wav/block_copier.h"

#include <algorithm>

#include "support/file_io.h"

namespace vorlandix {

BufferCopier::BufferCopier(int32_t blockSize)
    : buffer_(static_cast<size_t>(blockSize)), blockSize_(static_cast<uint32_t>(blockSize)) {}

CopyStep BufferCopier::CopyBlock(int input, int output, uint32_t limit) {
  auto n = static_cast<int32_t>(std::min(limit, blockSize_));
  // A short read is a fault too, and nothing of it is written.
  if (FileRead(input, buffer_.data(), n) != n) {
    return {0, CopyFault::kRead};
  }
  int32_t written = FileWrite(output, buffer_.data(), n);
  if (written != n) {
    return {static_cast<uint32_t>(std::max(written, 0)), CopyFault::kWrite};
  }
  return {static_cast<uint32_t>(n), CopyFault::kNone};
}

}  // namespace vorlandix
