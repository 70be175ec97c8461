#pragma once
// The metadata a joined recording keeps from its first input: the Broadcast WAV bext chunk (its
// time reference places the take on an editor's timeline), iXML and LIST/INFO, as they stand.
// The joined take starts where the first segment started, so the first input's chunks describe
// it; later inputs' metadata chunks are not kept.
#include <cstdint>
#include <optional>
#include <vector>

#include "support/io/byte_source.h"
#include "wav/format/wav_description.h"

namespace vorlandix {

// The largest body a kept chunk may have. Real bext, iXML and INFO chunks hold a few kilobytes;
// a larger one is left out rather than held in memory, which stays flat whatever a file claims.
constexpr uint32_t kMaxKeptChunkBody = 1u << 20;

struct LeftOutChunk {
  MetadataChunk kind;
  uint32_t size;  // its body's
};

struct KeptMetadata {
  // The chunks kept, whole: header, body byte for byte, and a zero pad byte behind an odd body.
  std::vector<uint8_t> chunks;
  // The chunks found but left out for their size.
  std::vector<LeftOutChunk> leftOut;
};

// "bext", "iXML" or "LIST/INFO".
const char* MetadataChunkName(MetadataChunk kind);

// Which kinds of chunk to keep: a bit for each MetadataChunk.
using MetadataKinds = uint8_t;
constexpr MetadataKinds kEveryMetadataChunk = (1u << kMetadataChunks) - 1;
constexpr MetadataKinds kBextAndIxml = (1u << kBextChunk) | (1u << kIxmlChunk);

// The file's chunks of those kinds, in the order of MetadataChunk, each of at most
// kMaxKeptChunkBody bytes; chunks behind the data count too (TrailingMetadata). None when the
// bodies cannot be read.
std::optional<KeptMetadata> ReadMetadataChunks(ByteSource& source,
                                               const WavDescription& description,
                                               MetadataKinds kinds = kEveryMetadataChunk);
std::optional<KeptMetadata> ReadMetadataChunksOf(const char* path,
                                                 const WavDescription& description,
                                                 MetadataKinds kinds = kEveryMetadataChunk);

}  // namespace vorlandix
