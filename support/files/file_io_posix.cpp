// The file layer over POSIX descriptors. POSIX has no binary mode (bytes always pass unchanged)
// and lets an open file be deleted; everything else matches the Windows layer.
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "support/files/descriptor_path_posix.h"
#include "support/files/file_io.h"

namespace vorlandix {
namespace {

constexpr mode_t kReadWritePermission = 0666;  // narrowed by the umask, like any new file

// With the standard streams closed the kernel may hand out 0, 1 or 2. 0 means "no file" to our
// callers, and 1 or 2 would receive stray output, so such a descriptor moves to 3 or above.
int KeepAboveStandardStreams(int fd) {
  if (fd < 0) {
    return 0;
  }
  if (fd > 2) {
    return fd;
  }
  int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  int saved = errno;
  close(fd);
  errno = saved;
  return moved < 0 ? 0 : moved;
}

int32_t FoldCount(ssize_t result) {
  return result < 0 ? 0 : static_cast<int32_t>(result);
}

// Positions that a signed 32-bit result cannot hold are reported as failures, as the Windows
// runtime does, rather than wrapped into a wrong position.
int32_t NarrowPosition(off_t position) {
  if (position < 0 || position > INT32_MAX) {
    return -1;
  }
  return static_cast<int32_t>(position);
}

}  // namespace

int FileOpen(const char* path, ReadOnly readOnly) {
  int flags = (readOnly == ReadOnly::kYes ? O_RDONLY : O_RDWR) | O_CLOEXEC;
  return KeepAboveStandardStreams(open(path, flags));
}

int FileCreate(const char* path, Exclusive exclusive, Truncate truncate) {
  int flags = O_RDWR | O_CREAT | O_CLOEXEC;
  if (exclusive == Exclusive::kYes) {
    flags |= O_EXCL;
  } else if (truncate == Truncate::kYes) {
    flags |= O_TRUNC;
  }
  return KeepAboveStandardStreams(open(path, flags, kReadWritePermission));
}

// O_TMPFILE: the file lies in the folder's file system, so that linkat can name it there, but
// no name reaches it. A file system without such files refuses with EOPNOTSUPP, a kernel that
// predates them with EISDIR (it reads the flag as O_DIRECTORY) or EINVAL. A file that /proc
// cannot show could never be named, so it counts as refused too.
int FileCreateUnnamed(const char* folder) {
#if defined(O_TMPFILE)
  int fd =
      KeepAboveStandardStreams(open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, kReadWritePermission));
  if (fd == 0) {
    if (errno == EISDIR || errno == EINVAL) {
      errno = EOPNOTSUPP;
    }
    return 0;
  }
  struct stat status;
  if (stat(DescriptorPath(fd).c_str(), &status) == 0) {
    return fd;
  }
  close(fd);
#else
  (void)folder;
#endif
  errno = EOPNOTSUPP;
  return 0;
}

int FileCreateTemporary(const char* path, TemporaryNaming* naming) {
  *naming = TemporaryNaming::kRename;
  return FileCreate(path, Exclusive::kYes, Truncate::kNo);
}

int32_t FileRead(int fd, void* buffer, int32_t count) {
  if (count <= 0) {
    return 0;
  }
  return FoldCount(read(fd, buffer, static_cast<size_t>(count)));
}

int32_t FileWrite(int fd, const void* buffer, int32_t count) {
  if (count <= 0) {
    return 0;
  }
  return FoldCount(write(fd, buffer, static_cast<size_t>(count)));
}

int32_t FileSeek(int fd, int32_t offset, int origin) {
  static_assert(SEEK_SET == kSeekSet && SEEK_CUR == kSeekCur && SEEK_END == kSeekEnd, "origins");
  return NarrowPosition(lseek(fd, offset, origin));
}

int32_t FileTell(int fd) {
  return NarrowPosition(lseek(fd, 0, SEEK_CUR));
}

int FileClose(int fd) {
  return close(fd) == -1 ? 0 : 1;
}

}  // namespace vorlandix

// The file probe's functions share the descriptor rules above.
#include <sys/resource.h>

#include <algorithm>

#include "support/files/file_probe.h"

namespace vorlandix {

// O_NONBLOCK makes the open of a FIFO return at once instead of waiting for a writer; fstat
// then turns it away. Reads of a regular file ignore the flag (open(2)), so it stays set.
int FileOpenRegular(const char* path, OpenFault* fault, int64_t* length) {
  int fd = KeepAboveStandardStreams(open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd == 0) {
    *fault = errno == ENOENT || errno == ENOTDIR  ? OpenFault::kMissing
             : errno == EMFILE || errno == ENFILE ? OpenFault::kTooManyOpen
                                                  : OpenFault::kDenied;
    return 0;
  }
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    *fault = OpenFault::kNotRegular;
    return 0;
  }
  *fault = OpenFault::kNone;
  *length = static_cast<int64_t>(status.st_size);
  return fd;
}

int64_t FileLength64(int fd) {
  struct stat status;
  return fstat(fd, &status) == 0 ? static_cast<int64_t>(status.st_size) : -1;
}

int64_t FileSeek64(int fd, int64_t offset, int origin) {
  static_assert(sizeof(off_t) == 8, "64-bit file positions");
  return lseek(fd, static_cast<off_t>(offset), origin);
}

// Any process may raise its soft limit up to the hard one; nothing here uses select(), whose
// sets a descriptor above 1023 would overflow.
void RaiseOpenFileLimit() {
  struct rlimit limit;
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

int OpenFileLimit() {
  struct rlimit limit;
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
    return 0;
  }
  constexpr rlim_t kMost = INT_MAX;
  return static_cast<int>(std::min(limit.rlim_cur, kMost));
}

int32_t FileReadAt(int fd, void* buffer, int32_t count, int64_t offset) {
  if (count <= 0 || offset < 0) {
    return 0;
  }
  return FoldCount(pread(fd, buffer, static_cast<size_t>(count), static_cast<off_t>(offset)));
}

}  // namespace vorlandix
