#pragma once
// Opening a file to read its headers, without ever waiting and with 64-bit positions. A folder
// of WAV files can hold anything under a ".wav" name: a FIFO, whose plain open waits for a
// writer, a device, a folder, or a recording of 4 GiB or more that 32-bit positions would
// wrap. These functions sit beside the descriptor layer and return descriptors of that layer:
// FileRead and FileClose work on them.
#include <cstdint>

namespace vorlandix {

enum class OpenFault { kNone, kMissing, kNotRegular, kDenied };

// Opens an existing regular file read-only and tells its length; 0 and the fault otherwise.
// The open never blocks, and nothing but a regular file is ever read.
int FileOpenRegular(const char* path, OpenFault* fault, int64_t* length);
// The file's length from its directory entry, without moving its position; -1 on failure.
int64_t FileLength64(int fd);
// As FileSeek, with 64-bit offsets and positions.
int64_t FileSeek64(int fd, int64_t offset, int origin);
// How many descriptors a caller may keep open at once besides those the program needs for
// itself (the standard streams, an output, a list): what the system allows the process, less a
// margin, once the process's own limit has been raised as far as the system lets it.
int SpareDescriptors();
// As FileRead, at offset, whatever the descriptor's position (which it may move).
int32_t FileReadAt(int fd, void* buffer, int32_t count, int64_t offset);

}  // namespace vorlandix
