/*
 * Works out whether files can be merged channel by channel, and which format the merged file gets.
 * MergeDifferenceOf weighs one input against the first; CheckMergeFit then sums the inputs' frame
 * bytes, channels and byte rate and compares the sums with the widths of the fmt fields.
 * MergedFormat narrows those same sums to the field widths without testing them, so it needs a
 * non-empty list that has passed both. The functions share no state and leave their inputs
 * unchanged.
 */
#include "wav/plan/merge_format.h"

#include <cstring>

#include "wav/format/sample_format.h"
#include "wav/format/wav_info.h"

namespace vorlandix {
namespace {

int PopCount(uint32_t bits) {
  int count = 0;
  // Each round clears the lowest bit set, so a mask of 0x33 takes four rounds.
  for (; bits != 0; bits &= bits - 1) {
    ++count;
  }
  return count;
}

// Every bit up to the highest one set.
uint32_t UpToHighest(uint32_t bits) {
  // Each step doubles the run of ones below the highest bit: 0x10 becomes 0x18, then 0x1E, then
  // 0x1F.
  for (int shift = 1; shift < 32; shift *= 2) {
    bits |= bits >> shift;
  }
  return bits;
}

uint32_t Channels(const std::vector<const WavDescription*>& inputs) {
  uint32_t channels = 0;
  for (const WavDescription* d : inputs) {
    channels += d->fmt.channels;
  }
  return channels;
}

}  // namespace

uint16_t ValidBits(const WavDescription& d) {
  return d.fmt.formatTag == kWaveFormatExtensible && d.fmt.validBits != 0 ? d.fmt.validBits
                                                                          : d.fmt.bitsPerSample;
}

uint16_t SampleBytes(const WavDescription& d) {
  return static_cast<uint16_t>(d.fmt.channels == 0 ? 0 : d.fmt.blockAlign / d.fmt.channels);
}

MergeDifference MergeDifferenceOf(const WavDescription& first, const WavDescription& other) {
  if (other.fmt.sampleRate != first.fmt.sampleRate) {
    return MergeDifference::kRate;
  }
  // SampleBytes rounds down, so the last test catches a block align that its channels do not
  // divide: 7 bytes for 2 channels gives 3 a sample, and 3 * 2 is not 7.
  if (other.fmt.kind != first.fmt.kind || other.fmt.bitsPerSample != first.fmt.bitsPerSample ||
      ValidBits(other) != ValidBits(first) || SampleBytes(other) != SampleBytes(first) ||
      other.fmt.blockAlign != SampleBytes(other) * other.fmt.channels) {
    return MergeDifference::kSamples;
  }
  // Frames are compared rather than bytes, since inputs with different channel counts hold
  // different amounts of data for the same length.
  if (FrameCount(other, other.dataSize) != FrameCount(first, first.dataSize)) {
    return MergeDifference::kFrames;
  }
  return MergeDifference::kNone;
}

uint32_t MergedChannelMask(const std::vector<const WavDescription*>& inputs) {
  uint32_t merged = 0;
  for (const WavDescription* d : inputs) {
    uint32_t mask = d->fmt.formatTag == kWaveFormatExtensible ? d->fmt.channelMask : 0;
    // With 0x3 merged, 0x4 may follow and gives 0x7; in the other order 0x3 lies below the 0x4
    // already taken, and the whole mask is given up for 0.
    if (mask == 0 || PopCount(mask) != d->fmt.channels || (mask & UpToHighest(merged)) != 0) {
      return 0;
    }
    merged |= mask;
  }
  return merged;
}

uint64_t MergedFrameBytes(const std::vector<const WavDescription*>& inputs) {
  uint64_t bytes = 0;
  for (const WavDescription* d : inputs) {
    bytes += d->fmt.blockAlign;
  }
  return bytes;
}

uint64_t MergedByteRate(const std::vector<const WavDescription*>& inputs) {
  return inputs.empty() ? 0 : MergedFrameBytes(inputs) * inputs.front()->fmt.sampleRate;
}

// Every channel holds at least a byte, so a frame that fits has fewer than 65536 channels.
MergeFit CheckMergeFit(const std::vector<const WavDescription*>& inputs) {
  if (MergedFrameBytes(inputs) > 0xFFFF || Channels(inputs) > 0xFFFF) {
    return MergeFit::kFrameTooLarge;
  }
  return MergedByteRate(inputs) > 0xFFFFFFFFu ? MergeFit::kByteRateTooLarge : MergeFit::kFits;
}

WavDescription MergedFormat(const std::vector<const WavDescription*>& inputs) {
  const WavDescription& first = *inputs.front();
  const auto channels = static_cast<uint16_t>(Channels(inputs));
  const auto blockAlign = static_cast<uint16_t>(MergedFrameBytes(inputs));
  const bool pcm = first.fmt.kind == SampleKind::kPcm;
  const uint16_t valid = ValidBits(first);
  // Samples in containers wider than the bytes their bits need (24 bits in 4) are stated as
  // extensible files state them: the container's bits, and the samples' as the valid bits.
  const unsigned containerBits = SampleBytes(first) * 8u;
  // For 24 bits in 4 bytes, 32 exceeds 24, so 32 is stated with the valid bits beside it. For 20
  // bits in 3 bytes, the bits round up to 24, so 20 stays.
  const bool wider = containerBits > (first.fmt.bitsPerSample + 7u) / 8u * 8u;
  const auto bits = static_cast<uint16_t>(wider ? containerBits : first.fmt.bitsPerSample);
  const bool extensible = channels > 2 || (pcm && bits > 16) || valid != bits;
  const uint16_t tag = pcm ? kWaveFormatPcm : kWaveFormatIeeeFloat;

  FmtChunk fmt{};
  fmt.formatTag = extensible ? kWaveFormatExtensible : tag;
  fmt.channels = channels;
  fmt.sampleRate = first.fmt.sampleRate;
  fmt.byteRate = first.fmt.sampleRate * blockAlign;
  fmt.blockAlign = blockAlign;
  fmt.bitsPerSample = bits;
  uint32_t size = pcm ? kFmtCommonBody : kFmtPlainBody;
  if (extensible) {
    fmt.extensionSize = kFmtExtensibleExtension;
    fmt.validBits = valid;
    fmt.channelMask = MergedChannelMask(inputs);
    SubformatOfTag(tag, fmt.subformat);
    size = kFmtExtensibleBody;
  }
  uint8_t body[kFmtExtensibleBody];
  EncodeFmt(fmt, size, body);
  // The copy keeps what the fmt body does not state; the format fields are then read back from the
  // encoded bytes.
  WavDescription merged = first;
  merged.metadata = {};
  DecodeFormatBody(body, size, &merged);
  merged.container = WavContainer::kRiff;
  merged.dataSize = FrameCount(first, first.dataSize) * blockAlign;
  merged.dataPresent = merged.dataSize;
  return merged;
}

}  // namespace vorlandix
