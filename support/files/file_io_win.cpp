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
#include "support/files/windows/wine_unix.h"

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

// Whether the volume that `path` lies on keeps hard links. Wine sets FILE_SUPPORTS_HARD_LINKS
// for no volume (measured under Wine 8.0: the flags of a folder on ext4 are 0xa) although
// Linux's own file systems link, so under Wine the Unix file system is asked (wine_unix.h).
bool VolumeKeepsHardLinks(const char* path) {
  if (RunningUnderWineOnLinux()) {
    return UnixFolderKeepsHardLinks(path);
  }
  char root[MAX_PATH];
  DWORD flags = 0;
  return GetVolumePathNameA(path, root, sizeof root) &&
         GetVolumeInformationA(root, nullptr, 0, nullptr, nullptr, &flags, nullptr, 0) &&
         (flags & FILE_SUPPORTS_HARD_LINKS) != 0;
}

bool MarkForDeletion(HANDLE file) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = TRUE;
  return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) !=
         0;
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

// The file is created here and handed to the runtime, since the runtime's own open asks for
// no right to delete, with the right to change its security as well (TakeOnAttributes).
//
// Where the volume keeps hard links the file is created with FILE_FLAG_DELETE_ON_CLOSE: no
// moment of its life leaves it behind, since the flag is part of the creation itself. The flag
// cannot be cleared (FileDispositionInfo FALSE leaves it, as documented; under Wine 8.0
// FileDispositionInfoEx with FILE_DISPOSITION_FLAG_ON_CLOSE fails with
// ERROR_INVALID_PARAMETER), so the file takes its final name as a further hard link while it
// is open (FileLinkTemporary), and the close removes only the name it was created under: the
// other name keeps the file, under Windows as under Wine 8.0 (measured: a file created so,
// linked by CreateHardLinkA and closed, is found under the second name alone, with its data,
// and under Wine the system deletes the first name when the process dies of kill -9, SIGTERM
// or SIGHUP, which run no handler of the program). It is shared for deletion, since the rename
// of its second name over an existing file (FileReplace) opens the file for deletion.
//
// Elsewhere (FAT and exFAT, which keep no hard links) the file is marked for deletion once it
// exists (FileDispositionInfo), a mark that FileNameOpen clears again; a death between the two
// calls leaves it behind, and where the file system refuses the mark the file stays an ordinary
// one, which the interruption handler deletes by name. It is not shared for deletion then: no
// other program can rename or remove it while it is open. Measured under Wine 8.0: a marked
// file is deleted when its handle closes, at ExitProcess, and when the process dies of a
// signal (the wineserver closes the dead process's handles), and Wine, unlike Windows, still
// opens a marked file by name.
int FileCreateTemporary(const char* path, TemporaryNaming* naming) {
  bool links = VolumeKeepsHardLinks(path);
  DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | (links ? FILE_SHARE_DELETE : 0);
  DWORD flags = FILE_ATTRIBUTE_NORMAL | (links ? FILE_FLAG_DELETE_ON_CLOSE : 0);
  HANDLE file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE | DELETE | WRITE_DAC, share, nullptr,
                            CREATE_NEW, flags, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    errno = ErrnoOf(GetLastError());
    return 0;
  }
  bool doomed = links || MarkForDeletion(file);
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), kReadWrite);
  if (fd == -1) {
    CloseHandle(file);
    if (!doomed) {
      DeleteFileA(path);
    }
    errno = EMFILE;
    return 0;
  }
  *naming = links ? TemporaryNaming::kLink : TemporaryNaming::kRename;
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
