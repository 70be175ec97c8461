#pragma once
// The metadata a joined recording keeps from its first input: the Broadcast WAV bext chunk (its
// time reference places the take on an editor's timeline), iXML and LIST/INFO, as they stand.
// The joined take starts where the first segment started, so the first input's chunks describe
// it; later inputs' metadata chunks are not kept.
#include <cstdint>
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

// Appends the file's bext, iXML and LIST/INFO chunks to *kept, in that order, each of at most
// kMaxKeptChunkBody bytes. Chunks behind the data are looked up first (FindTrailingMetadata).
// False when the bodies cannot be read.
bool ReadMetadataChunks(ByteSource& source, WavDescription* description, KeptMetadata* kept);
bool ReadMetadataChunksOf(const char* path, WavDescription* description, KeptMetadata* kept);

}  // namespace vorlandix
