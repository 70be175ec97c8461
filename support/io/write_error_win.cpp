// The error is the system's last error code. A pipe whose reader has gone fails a write with
// ERROR_NO_DATA (a named pipe being closed) or ERROR_BROKEN_PIPE (an anonymous one) on Windows,
// and with ERROR_PIPE_NOT_CONNECTED under Wine. The C runtime's _write leaves the code of the
// WriteFile that failed, but Wine's reports a write that took part of the bytes (a pipe whose
// reader stopped, a disk that filled up) as a failure with neither their count nor a code; the
// writes that must know why therefore call WriteFile on the descriptor's handle themselves.
#include <windows.h>
// after windows.h
#include <io.h>

#include <cerrno>

#include "support/io/write_error.h"

namespace vorlandix {
namespace {

WriteFault FaultOf(DWORD code) {
  switch (code) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return WriteFault::kDiskFull;
    case ERROR_NO_DATA:
    case ERROR_BROKEN_PIPE:
    case ERROR_PIPE_NOT_CONNECTED:
      return WriteFault::kReaderClosed;
    default:
      return WriteFault::kOther;
  }
}

}  // namespace

// The descriptors of the file layer are binary: a write of their handle is what _write does.
int32_t WriteFully(int fd, const void* bytes, int32_t count, WriteError* error) {
  auto file = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  const auto* at = static_cast<const uint8_t*>(bytes);
  int32_t done = 0;
  while (done < count) {
    DWORD step = 0;
    if (WriteFile(file, at + done, static_cast<DWORD>(count - done), &step, nullptr) == 0) {
      *error = LastWriteError();
      break;
    }
    if (step == 0) {
      *error = {WriteFault::kOther, 0};  // taken as written, with nothing written: no cause
      break;
    }
    done += static_cast<int32_t>(step);
  }
  return done;
}

WriteError LastWriteError() {
  DWORD code = GetLastError();
  if (code != ERROR_SUCCESS) {
    return {FaultOf(code), code};
  }
  switch (errno) {
    case ENOSPC:
      return {WriteFault::kDiskFull, 0};
    case EPIPE:
      return {WriteFault::kReaderClosed, 0};
    default:
      return {WriteFault::kOther, 0};
  }
}

// A folder opens only with backup semantics: the open for writing that the user's name asks for
// meets the system's refusal, whose words are the cause.
WriteError NotAFileError(const char* path) {
  DWORD attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    return LastWriteError();
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    HANDLE folder = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (folder == INVALID_HANDLE_VALUE) {
      return LastWriteError();
    }
    CloseHandle(folder);
  }
  return {WriteFault::kNotAFile, 0};
}

std::string SystemErrorText(const WriteError& error) {
  if (error.code == 0) {
    return {};
  }
  char* text = nullptr;
  DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error.code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string words = length == 0 ? std::string() : std::string(text, length);
  LocalFree(text);
  while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == ' ')) {
    words.pop_back();
  }
  return words;
}

}  // namespace vorlandix
