#pragma once
// The command line's copier: as fast as the machine allows, with memory that stays flat.
#include <memory>

#include "wav/block_copier.h"

namespace vorlandix::cli {

// Blocks of at least this size when the data pass through the program.
constexpr int32_t kPlainBlockSize = 1 << 20;
static_assert(kPlainBlockSize % kX86PageBytes == 0, "blocks of whole pages");

std::unique_ptr<BlockCopier> MakeFastCopier();

}  // namespace vorlandix::cli
