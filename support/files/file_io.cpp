#include <algorithm>

#include "support/files/file_io.h"

namespace vorlandix {

// Far below 2 GiB, and any count in between is as good.
constexpr size_t kWriteStep = size_t{1} << 30;

int FileWriteAll(int fd, const void* bytes, size_t size) {
  const auto* at = static_cast<const uint8_t*>(bytes);
  for (size_t done = 0; done < size;) {
    auto step = static_cast<int32_t>(std::min(size - done, kWriteStep));
    if (FileWrite(fd, at + done, step) != step) {
      return 0;
    }
    done += static_cast<size_t>(step);
  }
  return 1;
}

}  // namespace vorlandix
