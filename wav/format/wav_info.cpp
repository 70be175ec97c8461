/*
 * Cuts a description down to the dialog's record and encodes or compares its format fields.
 */
#include "wav/format/wav_info.h"

namespace vorlandix {

WavInfo FormatView(const WavDescription& d) {
  // Callers that use the position must have checked its range, as DialogAccepts does.
  return {static_cast<int32_t>(d.dataOffset), d.dataSizeField, d.fmt};
}

void EncodeFormat(const WavInfo& info, uint8_t out[kFormatBytes]) {
  EncodeFmt(info.fmt, kFmtCommonBody, out);
}

bool SameSampleFormat(const FmtChunk& a, const FmtChunk& b) {
  return a.sampleRate == b.sampleRate && a.channels == b.channels &&
         a.bitsPerSample == b.bitsPerSample;
}

}  // namespace vorlandix
