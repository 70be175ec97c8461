#pragma once
// Why a write failed, as the system said it, taken from the failed call itself before another
// call can change it: the disk is full, the output is a pipe whose reader has gone, or another
// cause, which only the system's own words can name.
#include <cstdint>
#include <string>

namespace vorlandix {

enum class WriteFault : uint8_t {
  kDiskFull,      // no room left on the disk
  kReaderClosed,  // a pipe whose reading end was closed (a reader that stopped reading)
  kOther,         // anything else, in the system's words
};

struct WriteError {
  WriteFault fault = WriteFault::kOther;
  uint32_t code = 0;  // the system's error number (errno; Windows: its error code); 0: none given
};

// Writes all `count` bytes to a descriptor of the file layer (support/files/file_io.h), offering
// the rest again after a write that took part of them. Returns the bytes written: fewer than count
// only after a write took none, whose error is then *error.
int32_t WriteFully(int fd, const void* bytes, int32_t count, WriteError* error);

// The error of the write, flush, seek or close of the file layer that has just failed.
WriteError LastWriteError();

// The system's own text for the error, in the system's language and without a line end; empty
// where the system gave no error number.
std::string SystemErrorText(const WriteError& error);

}  // namespace vorlandix
