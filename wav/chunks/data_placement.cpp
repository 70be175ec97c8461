/*
 * Finds the offset within a page that the largest share of the inputs' bytes has, and sizes the
 * JUNK chunk that brings the output's data there.
 */
#include "wav/chunks/data_placement.h"

#include <map>

namespace vorlandix {
namespace {

constexpr int64_t kChunkHeader = 8;

int64_t InUnit(int64_t offset) {
  // The remainder of a negative number is negative in C++; this turns -52 into 4044.
  return (offset % kDataAlignment + kDataAlignment) % kDataAlignment;
}

}  // namespace

int32_t PreferredDataOffset(const std::vector<DataSpan>& inputs) {
  std::map<int32_t, uint64_t> bytes;
  for (const DataSpan& span : inputs) {
    bytes[static_cast<int32_t>(InUnit(span.offset))] += span.size;
  }
  int32_t preferred = -1;
  uint64_t most = 0;
  for (const auto& [offset, size] : bytes) {
    // On a tie the smaller offset stays, as the map ascends.
    if (preferred < 0 || size > most) {
      preferred = offset;
      most = size;
    }
  }
  return preferred;
}

int64_t AlignmentJunk(int64_t dataChunkAt, int32_t wanted) {
  if (wanted < 0) {
    return -1;
  }
  int64_t dataAt = dataChunkAt + kChunkHeader;
  if (InUnit(dataAt) == wanted) {
    return -1;
  }
  // For a data chunk at 36 and 0 wanted, the body is 4044: 36 + 8 + 4044 + 8 = 4096.
  int64_t body = InUnit(wanted - dataAt - kChunkHeader);
  return body % 2 == 1 ? -1 : body;
}

}  // namespace vorlandix
