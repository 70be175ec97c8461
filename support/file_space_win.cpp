// The C runtime's 64-bit length functions. Extending a file with _chsize_s allocates its new
// part on the disk, which is all a reservation needs.
#include <io.h>

#include "support/file_space.h"

namespace vorlandix {

bool FileLength64(int fd, uint64_t* length) {
  __int64 result = _filelengthi64(fd);
  if (result < 0) {
    return false;
  }
  *length = static_cast<uint64_t>(result);
  return true;
}

int FileSetLength(int fd, uint64_t length) {
  return _chsize_s(fd, static_cast<__int64>(length)) == 0 ? 1 : 0;
}

int FileAllocate(int fd, uint64_t length) {
  return FileSetLength(fd, length);
}

}  // namespace vorlandix
