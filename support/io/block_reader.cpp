/*
 * Serves bounded reads from a 4096-byte window; a miss refills it from the requested position
 * onward.
 */
#include "support/io/block_reader.h"

#include <algorithm>
#include <cstring>

namespace vorlandix {

bool BlockReader::ReadAt(int64_t position, void* out, int32_t count) {
  if (position < 0 || count < 0 || position > length_ - count) {
    return false;
  }
  if (position < start_ || position + count > start_ + filled_) {
    if (!Fill(position)) {
      return false;
    }
  }
  // A short read from the source, or a count above 4096, still leaves the range uncovered here.
  if (position + count > start_ + filled_) {
    return false;
  }
  std::memcpy(out, block_ + (position - start_), static_cast<size_t>(count));
  return true;
}

bool BlockReader::Fill(int64_t position) {
  // Emptied first, so that a failed seek leaves no stale bytes to serve.
  filled_ = 0;
  start_ = position;
  if (source_.SeekTo(position) != position) {
    return false;
  }
  auto want = static_cast<int32_t>(std::min<int64_t>(sizeof block_, length_ - position));
  filled_ = std::max(source_.Read(block_, want), 0);
  return true;
}

}  // namespace vorlandix
