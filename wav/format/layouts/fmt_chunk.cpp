/*
 * Converts a fmt chunk body into an FmtChunk and back. DecodeFmt reads the common fields, then
 * cbSize and the extension as far as the stated size allows, and derives the sample kind from the
 * format tag or, in an extensible body, from the subformat. EncodeFmt writes the stored fields to
 * the same positions and leaves the derived ones out.
 */
#include "wav/format/layouts/fmt_chunk.h"

#include <cstring>

#include "wav/format/byte_order.h"

namespace vorlandix {
namespace {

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

FmtDecode Known(SampleKind kind) {
  return kind == SampleKind::kOther ? FmtDecode::kUnsupported : FmtDecode::kKnown;
}

}  // namespace

FmtDecode DecodeFmt(const uint8_t* body, uint32_t size, FmtChunk* fmt) {
  // Fields the body does not reach stay 0; on kTooShort the kind is therefore kOther, whose value
  // is 0.
  std::memset(fmt, 0, sizeof *fmt);
  fmt->formatTag = LoadLe16(body + kFmtTagAt);
  fmt->channels = LoadLe16(body + kFmtChannelsAt);
  fmt->sampleRate = LoadLe32(body + kFmtSampleRateAt);
  fmt->byteRate = LoadLe32(body + kFmtByteRateAt);
  fmt->blockAlign = LoadLe16(body + kFmtBlockAlignAt);
  fmt->bitsPerSample = LoadLe16(body + kFmtBitsAt);
  fmt->subformatTag = fmt->formatTag;
  // A 16-byte body ends before cbSize, so reading it there would run past the body.
  if (size >= kFmtPlainBody) {
    fmt->extensionSize = LoadLe16(body + kFmtExtensionSizeAt);
  }
  if (fmt->formatTag != kWaveFormatExtensible) {
    fmt->kind = KindOfTag(fmt->formatTag);
    return Known(fmt->kind);
  }
  if (size < kFmtExtensibleBody) {
    return FmtDecode::kTooShort;
  }
  fmt->validBits = LoadLe16(body + kFmtValidBitsAt);
  fmt->channelMask = LoadLe32(body + kFmtChannelMaskAt);
  std::memcpy(fmt->subformat, body + kFmtSubformatAt, sizeof fmt->subformat);
  fmt->subformatTag = LoadLe16(fmt->subformat);
  // The tag alone does not decide: a GUID that begins 01 00 but has another tail is kOther, not
  // PCM.
  bool known = std::memcmp(fmt->subformat + 2, kSubformatTail, sizeof kSubformatTail) == 0;
  fmt->kind = known ? KindOfTag(fmt->subformatTag) : SampleKind::kOther;
  return Known(fmt->kind);
}

void EncodeFmt(const FmtChunk& fmt, uint32_t size, uint8_t* out) {
  StoreLe16(out + kFmtTagAt, fmt.formatTag);
  StoreLe16(out + kFmtChannelsAt, fmt.channels);
  StoreLe32(out + kFmtSampleRateAt, fmt.sampleRate);
  StoreLe32(out + kFmtByteRateAt, fmt.byteRate);
  StoreLe16(out + kFmtBlockAlignAt, fmt.blockAlign);
  StoreLe16(out + kFmtBitsAt, fmt.bitsPerSample);
  // `size` selects the parts and `out` needs room for them: 16 stops here, 18 adds cbSize, 40 the
  // extension too.
  if (size >= kFmtPlainBody) {
    StoreLe16(out + kFmtExtensionSizeAt, fmt.extensionSize);
  }
  if (size >= kFmtExtensibleBody) {
    StoreLe16(out + kFmtValidBitsAt, fmt.validBits);
    StoreLe32(out + kFmtChannelMaskAt, fmt.channelMask);
    std::memcpy(out + kFmtSubformatAt, fmt.subformat, sizeof fmt.subformat);
  }
}

void SubformatOfTag(uint16_t tag, uint8_t out[16]) {
  StoreLe16(out, tag);
  std::memcpy(out + 2, kSubformatTail, sizeof kSubformatTail);
}

}  // namespace vorlandix
