// The fmt chunk's body as the description holds it: the six fields every WAV file has, the
// extension of WAVE_FORMAT_EXTENSIBLE, and what kind of samples they describe.
#include <algorithm>
#include <cstring>

#include "wav/format/byte_order.h"
#include "wav/format/sample_format.h"
#include "wav/format/wav_info.h"

namespace vorlandix {
namespace {

// The extension follows the 16 common bytes: cbSize, valid bits, channel mask, subformat GUID.
constexpr uint32_t kExtensibleBody = 40;
// Every subformat GUID of a WAVE format tag ends with these 14 bytes (KSDATAFORMAT_SUBTYPE_*:
// the tag, then 0000-0010-8000-00AA00389B71).
constexpr uint8_t kSubformatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

SampleKind KindOfTag(uint16_t tag) {
  switch (tag) {
    case kWaveFormatPcm:
      return SampleKind::kPcm;
    case kWaveFormatIeeeFloat:
      return SampleKind::kFloat;
    default:
      return SampleKind::kOther;
  }
}

}  // namespace

WavProblem DecodeFormatBody(const uint8_t* body, uint32_t size, WavDescription* d) {
  d->formatSize = size;
  std::memcpy(d->formatBody, body, std::min(size, kMaxFormatBody));
  d->formatTag = LoadLe16(body + 0);
  d->channels = LoadLe16(body + 2);
  d->sampleRate = LoadLe32(body + 4);
  d->byteRate = LoadLe32(body + 8);
  d->blockAlign = LoadLe16(body + 12);
  d->bitsPerSample = LoadLe16(body + 14);
  d->subformatTag = d->formatTag;
  if (size >= 18) {
    d->extensionSize = LoadLe16(body + 16);
  }
  if (d->formatTag != kWaveFormatExtensible) {
    d->kind = KindOfTag(d->formatTag);
    return d->kind == SampleKind::kOther ? WavProblem::kUnsupportedFormat : WavProblem::kNone;
  }
  if (size < kExtensibleBody) {
    return WavProblem::kFormatTooShort;
  }
  d->validBits = LoadLe16(body + 18);
  d->channelMask = LoadLe32(body + 20);
  std::memcpy(d->subformat, body + 24, sizeof d->subformat);
  d->subformatTag = LoadLe16(d->subformat);
  bool known = std::memcmp(d->subformat + 2, kSubformatTail, sizeof kSubformatTail) == 0;
  d->kind = known ? KindOfTag(d->subformatTag) : SampleKind::kOther;
  return d->kind == SampleKind::kOther ? WavProblem::kUnsupportedFormat : WavProblem::kNone;
}

}  // namespace vorlandix
