// Windows has no copy between two files that skips the program: large blocks through one
// page-aligned buffer, read and written with the system's own calls on the handles behind the
// runtime's descriptors, as a plain Win32 copy loop does: the runtime's _read and _write are a
// layer of their own over the same calls. The input is placed at its data once, by a seek of its
// handle: a read that names its position in an OVERLAPPED costs Wine a call to its server on
// every block.
#include <windows.h>
// after windows.h
#include <io.h>

#include <algorithm>

#include "support/io/fast_copier.h"
#include "support/io/write_error.h"

namespace vorlandix::cli {
namespace {

class HandleCopier final : public BlockCopier {
 public:
  HandleCopier() : buffer_(kPlainBlockSize) {}

  bool BeginInput(int input, int64_t offset) override {
    LARGE_INTEGER at;
    at.QuadPart = offset;
    return SetFilePointerEx(HandleOf(input), at, nullptr, FILE_BEGIN) != 0;
  }

  CopyStep CopyBlock(int input, int output, uint32_t limit) override {
    auto n = static_cast<DWORD>(std::min<uint32_t>(limit, kPlainBlockSize));
    DWORD got = 0;
    if (ReadFile(HandleOf(input), buffer_.data(), n, &got, nullptr) == 0 || got != n) {
      return {0, CopyFault::kRead};
    }
    // WriteFully writes the handle too, and offers the rest of a block a write took part of.
    WriteError error;
    int32_t written = WriteFully(output, buffer_.data(), static_cast<int32_t>(n), &error);
    if (written != static_cast<int32_t>(n)) {
      return {static_cast<uint32_t>(written), CopyFault::kWrite, error};
    }
    return {static_cast<uint32_t>(n), CopyFault::kNone};
  }

 private:
  static HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

  PageBuffer buffer_;
};

}  // namespace

std::unique_ptr<BlockCopier> MakeFastCopier() {
  return std::make_unique<HandleCopier>();
}

}  // namespace vorlandix::cli
