#pragma once
// A descriptor's length as 64 bits, and room on the disk taken before a file is rewritten in
// place, so that a full disk shows before the first byte of the old contents is overwritten.
#include <cstdint>

namespace vorlandix {

// The file's length; false when the system cannot tell it.
bool FileLength64(int fd, uint64_t* length);

// Cuts the file to `length` bytes, or extends it with zeros. Returns 1, or 0 on failure.
int FileSetLength(int fd, uint64_t length);

// Grows the file to `length` bytes with disk space behind every new byte, keeping the bytes it
// holds. On failure the file may have grown part of the way. Returns 1, or 0 on failure.
int FileAllocate(int fd, uint64_t length);

// Makes sure the disk holds room for the file to be `length` bytes long, keeping its contents
// and, when that fails, its length as they were. Returns 1, or 0 on failure.
int FileReserve(int fd, uint64_t length);

}  // namespace vorlandix
