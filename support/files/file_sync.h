#pragma once
// Getting a file's bytes onto the disk: a finished file is flushed before it takes its name, so
// that after a power cut or a system crash the name never leads to blocks that were never
// written; write-back is started early during a long copy, so that the last flush has little
// left to do.
#include <cstdint>

namespace vorlandix {

// Waits until every byte written through fd is on the disk. Returns 1, or 0 when the system
// reports that they could not all be written (a failed write).
int FileFlush(int fd);

// Asks the system to start writing the bytes of [from, to) to the disk without waiting for
// them. Only a hint: systems without such a call do nothing.
void FileStartWriteBack(int fd, uint64_t from, uint64_t to);

}  // namespace vorlandix
