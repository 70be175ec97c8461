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

// The files a join writes its output into before it has a name, both gone on their own when the
// process ends without naming them, however it ends.
//
// A file that no name reaches, in `folder`: the system frees it when its descriptor closes, and
// FileNameUnnamed (file_names.h) gives it its name. Returns 0 with errno EOPNOTSUPP where the
// system or the folder's file system has no such files, otherwise with errno as FileCreate sets
// it (EACCES or EPERM where the folder admits no new file).
int FileCreateUnnamed(const char* folder);
// How a file of FileCreateTemporary takes its final name.
enum class TemporaryNaming : int {
  kRename,  // renamed (FileNameOpen, file_names.h)
  kLink,    // given the final name as a further hard link (FileLinkTemporary, file_names.h);
            // its own name goes with its handle, however the process ends
};

// A new file under `path`, created exclusively as FileCreate(path, Exclusive::kYes, ...) does;
// *naming tells how it takes its final name. On Windows, where the folder's volume keeps hard
// links, the system deletes the file when its handle closes whatever names it has been given
// since (kLink); elsewhere on Windows it is marked for deletion just after it is created, which
// FileNameOpen clears (kRename). Natively no open file carries such a mark, and the name is the
// caller's to delete (kRename, see pending_file.h).
int FileCreateTemporary(const char* path, TemporaryNaming* naming);
int32_t FileRead(int fd, void* buffer, int32_t count);
int32_t FileWrite(int fd, const void* buffer, int32_t count);
int32_t FileSeek(int fd, int32_t offset, int origin);
int32_t FileTell(int fd);
int FileClose(int fd);

}  // namespace vorlandix
