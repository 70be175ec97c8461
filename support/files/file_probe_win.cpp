// The file probe's functions: the system's own calls, and descriptors of the C runtime made from
// the handles they open. Under Wine each runtime call becomes several system calls (its open
// alone also asks for the file's attributes and time stamps); a listing of many small files
// spends most of its time there, so an open here asks for nothing the probe does not use.
#include <windows.h>
// after windows.h
#include <fcntl.h>
#include <io.h>

#include <cerrno>

#include "support/files/file_probe.h"

namespace vorlandix {
namespace {

HANDLE HandleOf(int fd) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

OpenFault WhyNotOpened(const char* path) {
  DWORD attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    return OpenFault::kMissing;
  }
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? OpenFault::kNotRegular : OpenFault::kDenied;
}

}  // namespace

// Shared for reading and writing, as the runtime's own open shares every file. A folder does not
// open without backup semantics, and its attributes tell it from a file the user may not read; a
// device name ("CON", "NUL") opens, and is not a disk file.
int FileOpenRegular(const char* path, OpenFault* fault, int64_t* length) {
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    *fault = error == ERROR_TOO_MANY_OPEN_FILES ? OpenFault::kTooManyOpen : WhyNotOpened(path);
    SetLastError(error);  // the open's own, which the look at the attributes may have replaced
    return 0;
  }
  LARGE_INTEGER size;
  if (GetFileType(file) != FILE_TYPE_DISK || GetFileSizeEx(file, &size) == 0) {
    CloseHandle(file);
    *fault = OpenFault::kNotRegular;
    return 0;
  }
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_BINARY);
  if (fd == -1) {
    CloseHandle(file);
    *fault = errno == EMFILE ? OpenFault::kTooManyOpen : OpenFault::kDenied;  // a full table
    return 0;
  }
  *fault = OpenFault::kNone;
  *length = size.QuadPart;
  return fd;
}

int64_t FileLength64(int fd) {
  LARGE_INTEGER size;
  return GetFileSizeEx(HandleOf(fd), &size) != 0 ? size.QuadPart : -1;
}

int64_t FileSeek64(int fd, int64_t offset, int origin) {
  return _lseeki64(fd, offset, origin);
}

void RaiseOpenFileLimit() {}

// The runtime's descriptor table holds 2048 entries (msvcrt.dll, and Wine's alike).
int OpenFileLimit() {
  return 2048;
}

// A read at a position that an OVERLAPPED names costs Wine a call to its server besides the
// read itself; a seek of the handle followed by a plain read costs none.
int32_t FileReadAt(int fd, void* buffer, int32_t count, int64_t offset) {
  if (count <= 0 || offset < 0) {
    return 0;
  }
  HANDLE file = HandleOf(fd);
  LARGE_INTEGER at;
  at.QuadPart = offset;
  DWORD got = 0;
  if (SetFilePointerEx(file, at, nullptr, FILE_BEGIN) == 0 ||
      ReadFile(file, buffer, static_cast<DWORD>(count), &got, nullptr) == 0) {
    return 0;
  }
  return static_cast<int32_t>(got);
}

}  // namespace vorlandix
