#include "wav/plan/merge_format.h"

#include <cstring>

#include "wav/format/byte_order.h"
#include "wav/format/sample_format.h"
#include "wav/format/wav_info.h"

namespace vorlandix {
namespace {

constexpr uint32_t kPlainFloatBody = 18;  // the 16 common bytes and a zero cbSize
constexpr uint32_t kExtensibleBody = 40;
constexpr uint16_t kExtensibleExtension = 22;
// KSDATAFORMAT_SUBTYPE_PCM and _IEEE_FLOAT: the tag, then 0000-0010-8000-00AA00389B71.
constexpr uint8_t kSubformatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

int PopCount(uint32_t bits) {
  int count = 0;
  for (; bits != 0; bits &= bits - 1) {
    ++count;
  }
  return count;
}

// Every bit up to the highest one set.
uint32_t UpToHighest(uint32_t bits) {
  for (int shift = 1; shift < 32; shift *= 2) {
    bits |= bits >> shift;
  }
  return bits;
}

uint64_t FrameBytes(const std::vector<const WavDescription*>& inputs) {
  uint64_t bytes = 0;
  for (const WavDescription* d : inputs) {
    bytes += d->blockAlign;
  }
  return bytes;
}

uint32_t Channels(const std::vector<const WavDescription*>& inputs) {
  uint32_t channels = 0;
  for (const WavDescription* d : inputs) {
    channels += d->channels;
  }
  return channels;
}

}  // namespace

uint16_t ValidBits(const WavDescription& d) {
  return d.formatTag == kWaveFormatExtensible && d.validBits != 0 ? d.validBits : d.bitsPerSample;
}

uint16_t SampleBytes(const WavDescription& d) {
  return static_cast<uint16_t>(d.channels == 0 ? 0 : d.blockAlign / d.channels);
}

MergeDifference MergeDifferenceOf(const WavDescription& first, const WavDescription& other) {
  if (other.sampleRate != first.sampleRate) {
    return MergeDifference::kRate;
  }
  if (other.kind != first.kind || other.bitsPerSample != first.bitsPerSample ||
      ValidBits(other) != ValidBits(first) || SampleBytes(other) != SampleBytes(first) ||
      other.blockAlign != SampleBytes(other) * other.channels) {
    return MergeDifference::kSamples;
  }
  if (FrameCount(other, other.dataSize) != FrameCount(first, first.dataSize)) {
    return MergeDifference::kFrames;
  }
  return MergeDifference::kNone;
}

uint32_t MergedChannelMask(const std::vector<const WavDescription*>& inputs) {
  uint32_t merged = 0;
  for (const WavDescription* d : inputs) {
    uint32_t mask = d->formatTag == kWaveFormatExtensible ? d->channelMask : 0;
    if (mask == 0 || PopCount(mask) != d->channels || (mask & UpToHighest(merged)) != 0) {
      return 0;
    }
    merged |= mask;
  }
  return merged;
}

bool MergeFits(const std::vector<const WavDescription*>& inputs) {
  uint64_t frame = FrameBytes(inputs);
  return !inputs.empty() && frame <= 0xFFFF && Channels(inputs) <= 0xFFFF &&
         frame * inputs.front()->sampleRate <= 0xFFFFFFFFu;
}

WavDescription MergedFormat(const std::vector<const WavDescription*>& inputs) {
  const WavDescription& first = *inputs.front();
  const auto channels = static_cast<uint16_t>(Channels(inputs));
  const auto blockAlign = static_cast<uint16_t>(FrameBytes(inputs));
  const bool pcm = first.kind == SampleKind::kPcm;
  const uint16_t valid = ValidBits(first);
  const bool extensible =
      channels > 2 || (pcm && first.bitsPerSample > 16) || valid != first.bitsPerSample;
  const uint16_t tag = pcm ? kWaveFormatPcm : kWaveFormatIeeeFloat;

  uint8_t body[kMaxFormatBody] = {};
  StoreLe16(body + 0, extensible ? kWaveFormatExtensible : tag);
  StoreLe16(body + 2, channels);
  StoreLe32(body + 4, first.sampleRate);
  StoreLe32(body + 8, first.sampleRate * blockAlign);
  StoreLe16(body + 12, blockAlign);
  StoreLe16(body + 14, first.bitsPerSample);
  uint32_t size = pcm ? kFormatBytes : kPlainFloatBody;
  if (extensible) {
    StoreLe16(body + 16, kExtensibleExtension);
    StoreLe16(body + 18, valid);
    StoreLe32(body + 20, MergedChannelMask(inputs));
    StoreLe16(body + 24, tag);
    std::memcpy(body + 26, kSubformatTail, sizeof kSubformatTail);
    size = kExtensibleBody;
  }
  WavDescription merged = first;
  std::memset(merged.metadata, 0, sizeof merged.metadata);
  merged.validBits = 0;
  merged.channelMask = 0;
  merged.extensionSize = 0;
  std::memset(merged.subformat, 0, sizeof merged.subformat);
  DecodeFormatBody(body, size, &merged);
  merged.container = WavContainer::kRiff;
  merged.dataSize = FrameCount(first, first.dataSize) * blockAlign;
  merged.dataPresent = merged.dataSize;
  return merged;
}

}  // namespace vorlandix
