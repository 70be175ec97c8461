// fdatasync carries the data and the length the file needs to be read back; its times may wait.
// Linux can start the write-back of a range without waiting (sync_file_range); elsewhere the
// final flush does all of it.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "support/files/file_sync.h"

namespace vorlandix {

int FileFlush(int fd) {
  int result;
  do {
    result = fdatasync(fd);
  } while (result != 0 && errno == EINTR);
  return result == 0 ? 1 : 0;
}

void FileStartWriteBack(int fd, uint64_t from, uint64_t to) {
#if defined(__linux__)
  if (to > from) {
    sync_file_range(fd, static_cast<off_t>(from), static_cast<off_t>(to - from),
                    SYNC_FILE_RANGE_WRITE);
  }
#else
  (void)fd;
  (void)from;
  (void)to;
#endif
}

}  // namespace vorlandix
