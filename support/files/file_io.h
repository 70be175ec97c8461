#pragma once
// Binary file access: a fixed, small vocabulary over the runtime's descriptor I/O that the WAV
// probe and the join use for all of their reading and writing.
//
// Every open is binary and shared with other openers for reading and writing. A descriptor is a
// positive integer; 0 means "no file" and is never returned by a successful open, so callers
// test results with a plain truth test. Read and write return the byte count (0 at the end of
// the file, for a count of 0, and on error); close returns 1 or 0; seek and tell return the
// position or -1. Positions are signed 32-bit: the layer serves files below 2 GiB.
//
// After FileCreate returns 0, errno is EEXIST exactly when an exclusive create met a name that
// already exists.
#include <cstdint>

namespace vorlandix {

enum SeekOrigin : int { kSeekSet = 0, kSeekCur = 1, kSeekEnd = 2 };

// The flags of the opens, each named at the call: FileOpen(path, ReadOnly::kYes),
// FileCreate(path, Exclusive::kYes, Truncate::kNo).
enum class ReadOnly : int { kNo = 0, kYes = 1 };
enum class Exclusive : int { kNo = 0, kYes = 1 };
enum class Truncate : int { kNo = 0, kYes = 1 };

// Opens an existing file: read-only, or read-write with ReadOnly::kNo.
int FileOpen(const char* path, ReadOnly readOnly);
// Creates a file. Exclusive::kYes: a new file, failing when the name exists (it wins over
// truncate). Otherwise Truncate::kYes empties an existing file; with neither an existing file is
// opened with its contents unchanged. New files are ordinary writable files.
int FileCreate(const char* path, Exclusive exclusive, Truncate truncate);
int32_t FileRead(int fd, void* buffer, int32_t count);
int32_t FileWrite(int fd, const void* buffer, int32_t count);
int32_t FileSeek(int fd, int32_t offset, int origin);
int32_t FileTell(int fd);
int FileClose(int fd);

}  // namespace vorlandix
