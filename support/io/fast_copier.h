#pragma once
// The command line's copier: as fast as the machine allows, with memory that stays flat. Each
// reads the input at positions of its own, so that an input costs no seek.
#include <memory>

#include "support/io/block_copier.h"

namespace vorlandix::cli {

// Blocks of this size when the data pass through the program (on Windows always): as large as
// the plain Win32 loop the Windows copier is measured against.
constexpr int32_t kPlainBlockSize = 1 << 20;
static_assert(kPlainBlockSize % kX86PageBytes == 0, "blocks of whole pages");

std::unique_ptr<BlockCopier> MakeFastCopier();

}  // namespace vorlandix::cli
