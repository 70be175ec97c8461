#pragma once
// Why a write failed, or the create or open of the file before it, as the system said it, taken
// from the failed call itself before another call can change it: the disk is full, the output
// is a pipe whose reader has gone, the name leads to no file that could be written, or another
// cause, which only the system's own words can name.
#include <cstdint>
#include <string>

namespace vorlandix {

enum class WriteFault : uint8_t {
  kDiskFull,      // no room left on the disk
  kReaderClosed,  // a pipe whose reading end was closed (a reader that stopped reading)
  kNotAFile,      // the name leads to a FIFO or a device, which is never written as a file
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

// The error of the write, flush, seek or close of the file layer that has just failed; the same
// for its opens and creates, and for the C runtime's.
WriteError LastWriteError();

// Why `path`, which leads to something other than a regular file (see LookUpName), cannot be
// written as a file, in the system's error where it has one: natively a folder's EISDIR, and the
// error of the look-up of a name that leads nowhere (a link to nothing, or to itself); on
// Windows the error that an open of a folder for writing meets. kNotAFile, without an error
// number, for a FIFO or a device.
WriteError NotAFileError(const char* path);

// The system's own text for the error, in the system's language and without a line end; empty
// where the system gave no error number.
std::string SystemErrorText(const WriteError& error);

}  // namespace vorlandix
