#pragma once
// Where a WAV file's sample data lie and the six format fields, as the dialog holds them: what
// ProbeWav fills, the join list's reference format, and what the canonical header and the
// format text are made from. It is a view of the chunk walk's description: its data position
// and its decoded fmt chunk.
#include <cstdint>

#include "wav/format/wav_description.h"

namespace vorlandix {

// The six format fields: the first 16 bytes of a fmt chunk body.
constexpr int kFormatBytes = static_cast<int>(kFmtCommonBody);

struct WavInfo {
  int32_t dataOffset;  // file position of the first sample byte (the data chunk's body)
  uint32_t dataSize;   // the data chunk's size field, as stored
  FmtChunk fmt;        // the description's; its formatTag is kWaveFormatPcm in a filled record
};

// The description's format and data position, with the data size as stored.
WavInfo FormatView(const WavDescription& d);

// The 16 format bytes, little-endian, as a fmt chunk body and the output header hold them.
void EncodeFormat(const WavInfo& info, uint8_t out[kFormatBytes]);

// Whether the samples of two files can stand in one file: the same rate, channel count and bit
// depth. The other format fields may differ, as they do between writers.
bool SameSampleFormat(const FmtChunk& a, const FmtChunk& b);

}  // namespace vorlandix
