/*
 * The sources share one pattern: SeekTo sets where the next Read begins, and Read moves that place
 * on by the bytes it delivers. ReadAllAt builds on it, seeking once and repeating Read until count
 * is met.
 */
#include "support/io/byte_source.h"

#include <algorithm>
#include <cstring>

#include "support/files/file_io.h"
#include "support/files/file_probe.h"

namespace vorlandix {

int32_t FileSource::Read(void* buffer, int32_t count) {
  int32_t n = FileRead(fd_, buffer, count);
  // An end or error makes the position unknown, so that the next SeekTo really seeks.
  position_ = n > 0 && position_ >= 0 ? position_ + n : kUnknown;
  return n;
}

int64_t FileSource::SeekTo(int64_t position) {
  if (position >= 0 && position == position_) {
    return position;
  }
  position_ = FileSeek64(fd_, position, kSeekSet);
  return position_;
}

int64_t FileSource::Length() {
  return length_ >= 0 ? length_ : FileLength64(fd_);
}

int32_t PositionedSource::Read(void* buffer, int32_t count) {
  int32_t n = FileReadAt(fd_, buffer, count, position_);
  position_ += n;
  return n;
}

int64_t PositionedSource::SeekTo(int64_t position) {
  if (position < 0) {
    return -1;
  }
  // Only noted here; FileReadAt names it to the system at the next Read.
  position_ = position;
  return position_;
}

int32_t MemorySource::Read(void* buffer, int32_t count) {
  // SeekTo accepts positions past the end, where a read yields 0.
  if (count <= 0 || position_ >= size_) {
    return 0;
  }
  auto n = static_cast<int32_t>(std::min<int64_t>(count, size_ - position_));
  std::memcpy(buffer, data_ + position_, static_cast<size_t>(n));
  position_ += n;
  return n;
}

int64_t MemorySource::SeekTo(int64_t position) {
  if (position < 0) {
    return -1;
  }
  position_ = position;
  return position_;
}

bool ReadAllAt(ByteSource& source, int64_t position, void* out, uint32_t count) {
  if (source.SeekTo(position) != position) {
    return false;
  }
  auto* at = static_cast<uint8_t*>(out);
  for (uint32_t done = 0; done < count;) {
    // Read counts in int32_t: a 3 GiB request asks for 2147483647 bytes first, then the rest.
    int32_t n =
        source.Read(at + done, static_cast<int32_t>(std::min<uint32_t>(count - done, 0x7FFFFFFF)));
    if (n <= 0) {
      return false;
    }
    done += static_cast<uint32_t>(n);
  }
  return true;
}

}  // namespace vorlandix
