// The file layer over the C runtime's low-level descriptor functions. The runtime opens every
// file shared for reading and writing but not for deletion, so an open file cannot be removed
// until it is closed, and it marks descriptors 0 to 2 as taken at start-up even without a
// console, so the first descriptor handed out is 3.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>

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

// The runtime's errno for what CreateFileA reports, as its own open would set it.
int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return ENOENT;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_DISK_FULL:
      return ENOSPC;
    case ERROR_ACCESS_DENIED:
    case ERROR_NETWORK_ACCESS_DENIED:
    case ERROR_CANNOT_MAKE:
      return EACCES;
    default:  // the write-protected disk and sharing and lock violations, 19 to 36, among them
      return error >= ERROR_WRITE_PROTECT && error <= ERROR_SHARING_BUFFER_EXCEEDED ? EACCES
                                                                                    : EINVAL;
  }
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

// No file lacks a name on Windows.
int FileCreateUnnamed(const char*) {
  errno = EOPNOTSUPP;
  return 0;
}

// The runtime's own open asks for no right to delete, which the mark and a rename through the
// handle need, so the file is created here, shared as the runtime shares it (never for
// deletion: no other program can rename or remove it while it is open), with the right to
// change its security as well (TakeOnAttributes), and handed to the runtime. The mark
// (FileDispositionInfo), unlike FILE_FLAG_DELETE_ON_CLOSE, can be cleared again.
//
// Measured under Wine 8.0: the mark is set and cleared as on Windows; a marked file is deleted
// when its handle closes, at ExitProcess, and when the process dies of kill -9, SIGTERM, SIGHUP
// or SIGINT sent to it (SIGTERM and SIGHUP run no console handler: the wineserver closes the
// dead process's handles and deletes the file itself, in every round tried before a wait for
// the process returned), and when `wineserver -k` ends everything. Unlike Windows, Wine still
// opens a marked file by name. Where a file system refuses the mark, the file stays an ordinary
// one, which the interruption handler deletes by name.
int FileCreateTemporary(const char* path) {
  HANDLE file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE | DELETE | WRITE_DAC,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    errno = ErrnoOf(GetLastError());
    return 0;
  }
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = TRUE;
  bool doomed =
      SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != 0;
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), kReadWrite);
  if (fd == -1) {
    CloseHandle(file);
    if (!doomed) {
      DeleteFileA(path);
    }
    errno = EMFILE;
    return 0;
  }
  return fd;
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
