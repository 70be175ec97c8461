#pragma once
// How the join moves sample data from an input to the output, one block at a time. The dialog
// copies small blocks through a buffer so that it can repaint between them; the command line
// copies large blocks, or lets the kernel copy, as fast as the machine allows.
#include <cstdint>

#include "support/io/page_buffer.h"
#include "support/io/write_error.h"

namespace vorlandix {

enum class CopyFault { kNone, kRead, kWrite };

struct CopyStep {
  uint32_t copied;     // bytes now in the output, also when the step failed part way
  CopyFault fault;     // kNone means copied > 0
  WriteError error{};  // for kWrite: why the output took no more
};

// The part of a range that the output shares with the input in place of a copy: size bytes,
// from skip bytes into the range. Size 0: none of it.
struct SharedBlocks {
  uint64_t skip;
  uint64_t size;
};

class BlockCopier {
 public:
  virtual ~BlockCopier() = default;
  // Lets the output share the input's blocks where the file system shares blocks between files
  // (a reflink), in place of copying them: of the input's size bytes at inOffset, meant for the
  // output at outOffset, the blocks that lie whole within the range. Only blocks that stand at
  // the same place within a block in both files can be shared, so the two offsets must agree
  // within a block. Neither file's position moves; the output's bytes before and after the
  // shared blocks are the caller's to copy. Where sharing is refused (a file system without it,
  // two file systems, a range without a whole block) the answer is size 0, and the caller
  // copies the whole range, over whatever a request refused part way shared. This copier
  // shares nothing.
  virtual SharedBlocks ShareBlocks(int input, int64_t inOffset, int output, int64_t outOffset,
                                   uint64_t size);
  // Places the copy of an input at its data, which begin at offset; false when the input cannot
  // stand there (a failed seek), so that no block is read from elsewhere. This one seeks the
  // input there; a copier that reads at positions of its own only notes the offset, and costs
  // no call.
  virtual bool BeginInput(int input, int64_t offset);
  // Copies the next block, at most limit (> 0) bytes, from the input's place (where the last
  // block ended, or the offset BeginInput was given) to the output's current position. A read
  // that delivers fewer bytes than asked (the input ends early) is a read fault; a write that
  // takes part of the bytes is offered the rest, and one that takes none is a write fault, with
  // the system's error.
  virtual CopyStep CopyBlock(int input, int output, uint32_t limit) = 0;
};

// One read and one write of at most blockSize bytes through a buffer of the copier's own, which
// is allocated once (memory stays flat whatever the size of the files) and page-aligned.
class BufferCopier final : public BlockCopier {
 public:
  explicit BufferCopier(int32_t blockSize);
  CopyStep CopyBlock(int input, int output, uint32_t limit) override;

 private:
  PageBuffer buffer_;
  uint32_t blockSize_;
};

}  // namespace vorlandix
