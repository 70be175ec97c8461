#pragma once
// Serves the chunk walk's small reads from one block, so that an ordinary file, whose chunk
// headers all lie in its first few kilobytes, costs a single read and no seek. Positions are
// 64-bit so that no size read from the file can overflow them.
#include <cstdint>

#include "support/io/byte_source.h"

namespace vorlandix {

class BlockReader {
 public:
  BlockReader(ByteSource& source, int64_t length) : source_(source), length_(length) {}

  int64_t length() const { return length_; }

  // True when all count bytes at position were delivered.
  bool ReadAt(int64_t position, void* out, int32_t count);

 private:
  bool Fill(int64_t position);

  ByteSource& source_;
  int64_t length_;
  int64_t start_ = 0;
  int32_t filled_ = 0;
  uint8_t block_[4096];
};

}  // namespace vorlandix
