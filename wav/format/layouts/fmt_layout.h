#pragma once
// Where a fmt chunk's body keeps its fields, for the codec that reads and writes them
// (fmt_chunk.h), and the names of the containers a WAV file comes in.
#include <cstdint>

namespace vorlandix {

// The six fields every fmt chunk has, at their positions within its body.
constexpr uint32_t kFmtTagAt = 0;
constexpr uint32_t kFmtChannelsAt = 2;
constexpr uint32_t kFmtSampleRateAt = 4;
constexpr uint32_t kFmtByteRateAt = 8;
constexpr uint32_t kFmtBlockAlignAt = 12;
constexpr uint32_t kFmtBitsAt = 14;
// Their bytes: a PCM fmt chunk's whole body.
constexpr uint32_t kFmtCommonBody = 16;
// cbSize, the size of an extension, follows them; a body of other formats ends behind it.
constexpr uint32_t kFmtExtensionSizeAt = 16;
constexpr uint32_t kFmtPlainBody = 18;
// The extension of WAVE_FORMAT_EXTENSIBLE: valid bits, channel mask and the subformat GUID.
constexpr uint32_t kFmtValidBitsAt = 18;
constexpr uint32_t kFmtChannelMaskAt = 20;
constexpr uint32_t kFmtSubformatAt = 24;
constexpr uint16_t kFmtExtensibleExtension = 22;  // its cbSize
constexpr uint32_t kFmtExtensibleBody = 40;
// Every subformat GUID of a WAVE format tag ends with these 14 bytes (KSDATAFORMAT_SUBTYPE_*:
// the tag, then 0000-0010-8000-00AA00389B71).
constexpr uint8_t kSubformatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

constexpr uint16_t kWaveFormatPcm = 1;
constexpr uint16_t kWaveFormatIeeeFloat = 3;
constexpr uint16_t kWaveFormatExtensible = 0xFFFE;

// The containers, in the order of WavContainer, by the tag that opens the file.
constexpr char kContainerTags[3][5] = {"RIFF", "RF64", "BW64"};

}  // namespace vorlandix
