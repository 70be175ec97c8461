/*
 * Converts the format fields between WavInfo and their little-endian byte layout, and compares two
 * formats.
 */
#include "wav/wav_info.h"

#include "wav/byte_order.h"

namespace vorlandix {

void EncodeFormat(const WavInfo& info, uint8_t out[kFormatBytes]) {
  StoreLe16(out + 0, info.formatTag);
  StoreLe16(out + 2, info.channels);
  StoreLe32(out + 4, info.sampleRate);
  StoreLe32(out + 8, info.byteRate);
  StoreLe16(out + 12, info.blockAlign);
  StoreLe16(out + 14, info.bitsPerSample);
}

// Sets only these six fields; the rest of `info`, such as its data offset, keeps what the caller
// put there.
void DecodeFormat(const uint8_t in[kFormatBytes], WavInfo* info) {
  info->formatTag = LoadLe16(in + 0);
  info->channels = LoadLe16(in + 2);
  info->sampleRate = LoadLe32(in + 4);
  info->byteRate = LoadLe32(in + 8);
  info->blockAlign = LoadLe16(in + 12);
  info->bitsPerSample = LoadLe16(in + 14);
}

// The format tag, byte rate and block align are not compared.
bool SameSampleFormat(const WavInfo& a, const WavInfo& b) {
  return a.sampleRate == b.sampleRate && a.channels == b.channels &&
         a.bitsPerSample == b.bitsPerSample;
}

}  // namespace vorlandix
