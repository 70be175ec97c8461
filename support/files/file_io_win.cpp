// The file layer over the C runtime's low-level descriptor functions. The runtime opens every
// file shared for reading and writing but not for deletion, so an open file cannot be removed
// until it is closed, and it marks descriptors 0 to 2 as taken at start-up even without a
// console, so the first descriptor handed out is 3.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include "support/files/file_io.h"

namespace vorlandix {
namespace {

// The modes are part of the layer's contract; pin them to the values the runtime documents.
constexpr int kReadOnly = _O_RDONLY | _O_BINARY;
constexpr int kReadWrite = _O_RDWR | _O_BINARY;
constexpr int kCreateExclusive = _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY;
constexpr int kCreateTruncate = _O_RDWR | _O_CREAT | _O_TRUNC | _O_BINARY;
constexpr int kCreateOrOpen = _O_RDWR | _O_CREAT | _O_BINARY;
constexpr int kReadPermission = _S_IREAD;
constexpr int kReadWritePermission = _S_IREAD | _S_IWRITE;
static_assert(kReadOnly == 0x8000 && kReadWrite == 0x8002, "open modes");
static_assert(kCreateExclusive == 0x8502 && kCreateTruncate == 0x8302 && kCreateOrOpen == 0x8102,
              "create modes");
static_assert(kReadPermission == 0x100 && kReadWritePermission == 0x180, "permissions");

int FoldFailure(int result) {
  return result == -1 ? 0 : result;
}

}  // namespace

int FileOpen(const char* path, ReadOnly readOnly) {
  if (readOnly == ReadOnly::kYes) {
    return FoldFailure(_open(path, kReadOnly, kReadPermission));
  }
  return FoldFailure(_open(path, kReadWrite, kReadWritePermission));
}

int FileCreate(const char* path, Exclusive exclusive, Truncate truncate) {
  int flags = exclusive == Exclusive::kYes ? kCreateExclusive
              : truncate == Truncate::kYes ? kCreateTruncate
                                           : kCreateOrOpen;
  return FoldFailure(_open(path, flags, kReadWritePermission));
}

int32_t FileRead(int fd, void* buffer, int32_t count) {
  return FoldFailure(_read(fd, buffer, static_cast<unsigned>(count)));
}

int32_t FileWrite(int fd, const void* buffer, int32_t count) {
  return FoldFailure(_write(fd, buffer, static_cast<unsigned>(count)));
}

int32_t FileSeek(int fd, int32_t offset, int origin) {
  return _lseek(fd, offset, origin);
}

int32_t FileTell(int fd) {
  return _tell(fd);
}

int FileClose(int fd) {
  return _close(fd) == -1 ? 0 : 1;
}

}  // namespace vorlandix
