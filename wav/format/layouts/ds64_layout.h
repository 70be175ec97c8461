#pragma once
// Where RF64 and BW64 keep their sizes, for the chunk walk that reads them and the header writer
// that writes them.
#include <cstdint>

namespace vorlandix {

// The ds64 chunk of RF64 and BW64 (EBU Tech 3306) holds the sizes that do not fit 32 bits: the
// RIFF size, the data size and the frame count, 64 bits each, then the length of a table of
// other chunks' sizes. The positions are within its body.
constexpr int32_t kDs64RiffSizeAt = 0;
constexpr int32_t kDs64DataSizeAt = 8;
constexpr int32_t kDs64FramesAt = 16;
constexpr int32_t kDs64TableLengthAt = 24;
// The three sizes: what a reader needs of the body.
constexpr int32_t kDs64Sizes = 24;
// The body with an empty table: what the writer writes.
constexpr int32_t kDs64Body = 28;

}  // namespace vorlandix
