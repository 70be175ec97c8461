// FlushFileBuffers writes the file's data and its length to the disk and waits for them. The
// system starts write-back of its own accord, so the hint does nothing here.
#include <windows.h>

#include <io.h>

#include "support/files/file_sync.h"

namespace vorlandix {

int FileFlush(int fd) {
  auto file = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  return file != INVALID_HANDLE_VALUE && FlushFileBuffers(file) ? 1 : 0;
}

void FileStartWriteBack(int, uint64_t, uint64_t) {}

}  // namespace vorlandix
