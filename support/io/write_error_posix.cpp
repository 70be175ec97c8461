// The error is errno. A pipe's reader that has gone gives EPIPE only where SIGPIPE is ignored;
// otherwise the signal ends the process first.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "support/files/file_io.h"
#include "support/io/write_error.h"

namespace vorlandix {

// A write takes fewer bytes than offered where a disk fills up or a pipe has little room: the
// next write of the rest tells which, with the system's error.
int32_t WriteFully(int fd, const void* bytes, int32_t count, WriteError* error) {
  const auto* at = static_cast<const uint8_t*>(bytes);
  int32_t done = 0;
  while (done < count) {
    int32_t step = FileWrite(fd, at + done, count - done);
    if (step <= 0) {
      *error = LastWriteError();
      break;
    }
    done += step;
  }
  return done;
}

WriteError LastWriteError() {
  int code = errno;
  WriteFault fault = code == ENOSPC  ? WriteFault::kDiskFull
                     : code == EPIPE ? WriteFault::kReaderClosed
                                     : WriteFault::kOther;
  return {fault, static_cast<uint32_t>(code)};
}

WriteError NotAFileError(const char* path) {
  struct stat status;
  if (stat(path, &status) != 0) {
    return LastWriteError();
  }
  if (S_ISDIR(status.st_mode)) {
    return {WriteFault::kOther, EISDIR};
  }
  return {WriteFault::kNotAFile, 0};
}

std::string SystemErrorText(const WriteError& error) {
  return error.code == 0 ? std::string() : std::strerror(static_cast<int>(error.code));
}

}  // namespace vorlandix
