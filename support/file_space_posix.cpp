// posix_fallocate keeps every byte the file holds: the C library's fallback for file systems
// without the call writes a zero only where the file reads zero already.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/file_space.h"

namespace vorlandix {

bool FileLength64(int fd, uint64_t* length) {
  struct stat status;
  if (fstat(fd, &status) != 0) {
    return false;
  }
  *length = static_cast<uint64_t>(status.st_size);
  return true;
}

int FileSetLength(int fd, uint64_t length) {
  return ftruncate(fd, static_cast<off_t>(length)) == 0 ? 1 : 0;
}

int FileAllocate(int fd, uint64_t length) {
  return posix_fallocate(fd, 0, static_cast<off_t>(length)) == 0 ? 1 : 0;
}

}  // namespace vorlandix
