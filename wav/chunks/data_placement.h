#pragma once
// Where the command line's output puts the joined data. The kernel copies between two files at
// full speed only where the input's and the output's offsets agree within a page: measured with
// copy_file_range on ext4 (Linux 6), a join whose output data lie at another offset within the
// page than the input's runs at about 0.75 times the speed of one where they agree, and so does
// cp between such offsets. The output's data therefore begin at the offset within a page where
// most of the inputs' data bytes begin, behind a JUNK chunk when the header alone does not end
// there (every reader skips JUNK). Inputs whose data begin at 44, as the canonical header puts
// them, keep the canonical header. The dialog writes the canonical header whatever its inputs.
#include <cstdint>
#include <vector>

namespace vorlandix {

// The unit within which the input's and the output's data offsets should agree: a page.
constexpr int32_t kDataAlignment = 4096;

struct DataSpan {
  int64_t offset;  // where an input's data begin
  uint64_t size;   // how many of its bytes are copied
};

// The offset modulo kDataAlignment at which most of the inputs' data bytes begin; -1 when there
// are no inputs.
int32_t PreferredDataOffset(const std::vector<DataSpan>& inputs);

// The body size of the JUNK chunk that, written where the data chunk's header would begin
// (dataChunkAt), moves the data (8 bytes later) to `wanted` modulo kDataAlignment; -1 when none
// is needed (they lie there already), when `wanted` is -1, or when none can (an odd body).
int64_t AlignmentJunk(int64_t dataChunkAt, int32_t wanted);

}  // namespace vorlandix
