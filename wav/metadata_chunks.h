#pragma once
// The metadata a joined recording keeps from its first input: the Broadcast WAV bext chunk (its
// time reference places the take on an editor's timeline), iXML and LIST/INFO, as they stand.
// The joined take starts where the first segment started, so the first input's chunks describe
// it; later inputs' chunks are not read.
#include <cstdint>
#include <vector>

#include "wav/byte_source.h"
#include "wav/wav_description.h"

namespace vorlandix {

// Appends the file's bext, iXML and LIST/INFO chunks to *chunks, in that order, each whole: its
// header, its body byte for byte, and a zero pad byte behind an odd body. Chunks behind the data
// are looked up first (FindTrailingMetadata). False when the bodies cannot be read.
bool ReadMetadataChunks(ByteSource& source, WavDescription* description,
                        std::vector<uint8_t>* chunks);
bool ReadMetadataChunksOf(const char* path, WavDescription* description,
                          std::vector<uint8_t>* chunks);

}  // namespace vorlandix
