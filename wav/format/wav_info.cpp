#include "wav/format/wav_info.h"

#include "wav/format/byte_order.h"

namespace vorlandix {

WavInfo FormatView(const WavDescription& d) {
  WavInfo info{};
  info.dataOffset = static_cast<int32_t>(d.dataOffset);
  info.dataSize = d.dataSizeField;
  info.formatTag = d.formatTag;
  info.channels = d.channels;
  info.sampleRate = d.sampleRate;
  info.byteRate = d.byteRate;
  info.blockAlign = d.blockAlign;
  info.bitsPerSample = d.bitsPerSample;
  return info;
}

void EncodeFormat(const WavInfo& info, uint8_t out[kFormatBytes]) {
  StoreLe16(out + 0, info.formatTag);
  StoreLe16(out + 2, info.channels);
  StoreLe32(out + 4, info.sampleRate);
  StoreLe32(out + 8, info.byteRate);
  StoreLe16(out + 12, info.blockAlign);
  StoreLe16(out + 14, info.bitsPerSample);
}

bool SameSampleFormat(const WavInfo& a, const WavInfo& b) {
  return a.sampleRate == b.sampleRate && a.channels == b.channels &&
         a.bitsPerSample == b.bitsPerSample;
}

}  // namespace vorlandix
