#pragma once
// Opening a file to read its headers, without ever waiting and with 64-bit positions. A folder
// of WAV files can hold anything under a ".wav" name: a FIFO, whose plain open waits for a
// writer, a device, a folder, or a recording of 4 GiB or more that 32-bit positions would
// wrap. These functions sit beside the descriptor layer and return descriptors of that layer:
// FileRead and FileClose work on them.
#include <cstdint>

namespace vorlandix {

enum class OpenFault {
  kNone,
  kMissing,
  kNotRegular,
  kDenied,
  kTooManyOpen,  // the process or the system holds as many open files as it may
};

// Opens an existing regular file read-only and tells its length; 0 and the fault otherwise,
// after which the system's error of the open that failed (kMissing, kDenied) is where
// LastWriteError (support/io/write_error.h) finds it. The open never blocks, and nothing but a
// regular file is ever read.
int FileOpenRegular(const char* path, OpenFault* fault, int64_t* length);
// The file's length from its directory entry, without moving its position; -1 on failure.
int64_t FileLength64(int fd);
// As FileSeek, with 64-bit offsets and positions.
int64_t FileSeek64(int fd, int64_t offset, int origin);
// Raises the process's own limit of open files as far as the system lets it: natively the soft
// limit (often 1024) to the hard one, as servers and build tools do, so that a merge of a
// thousand tracks can hold them all open. On Windows the runtime's table is fixed. Called once,
// at the program's start.
void RaiseOpenFileLimit();
// The most files the process may hold open at once: its limit, as raised.
int OpenFileLimit();
// The descriptors the program keeps for itself besides its inputs: the standard streams, an
// output, a list, the system's own.
constexpr int kOwnDescriptors = 64;
// How many descriptors a caller may keep open at once besides those the program needs for
// itself.
inline int SpareDescriptors() {
  int limit = OpenFileLimit();
  return limit > kOwnDescriptors ? limit - kOwnDescriptors : 0;
}
// As FileRead, at offset, whatever the descriptor's position (which it may move).
int32_t FileReadAt(int fd, void* buffer, int32_t count, int64_t offset);

}  // namespace vorlandix
