/*
 * Reads through the file layer or from a bounded byte array, each with a current position that
 * reads advance.
 */
#include "wav/byte_source.h"

#include <algorithm>
#include <cstring>

#include "support/file_io.h"

namespace vorlandix {

int32_t FileSource::Read(void* buffer, int32_t count) {
  return FileRead(fd_, buffer, count);
}

int32_t FileSource::SeekTo(int32_t position) {
  return FileSeek(fd_, position, kSeekSet);
}

// Measures by seeking to the end, then returns to the old position so that the next Read is not
// displaced.
int32_t FileSource::Length() {
  int32_t here = FileTell(fd_);
  int32_t end = FileSeek(fd_, 0, kSeekEnd);
  if (here >= 0) {
    FileSeek(fd_, here, kSeekSet);
  }
  return end;
}

int32_t MemorySource::Read(void* buffer, int32_t count) {
  if (count <= 0 || position_ >= size_) {
    return 0;
  }
  int32_t n = std::min(count, size_ - position_);
  std::memcpy(buffer, data_ + position_, static_cast<size_t>(n));
  position_ += n;
  return n;
}

int32_t MemorySource::SeekTo(int32_t position) {
  if (position < 0) {
    return -1;
  }
  // A position past the end is accepted; Read then returns 0.
  position_ = position;
  return position_;
}

}  // namespace vorlandix
