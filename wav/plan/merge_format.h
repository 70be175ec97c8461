#pragma once
// The format of a merge: the tracks of one take, each file a frame's worth of channels, side by
// side in one file. The inputs must agree on everything but their channels: rate, samples (PCM
// or float, bits, valid bits, bytes per sample) and number of frames; the output then holds
// the channels of every input in order.
#include <cstdint>
#include <vector>

#include "wav/format/wav_description.h"

namespace vorlandix {

enum class MergeDifference : uint8_t {
  kNone,
  kRate,     // another sample rate
  kSamples,  // another kind of sample, bits, valid bits or bytes per sample
  kFrames,   // another number of frames
};

// What keeps `other` from merging with `first` (both usable), the first such field in the
// order of the enum.
MergeDifference MergeDifferenceOf(const WavDescription& first, const WavDescription& other);

// The bits that carry signal: the extensible valid bits where stated, else the bits per sample.
uint16_t ValidBits(const WavDescription& d);
// The bytes that hold one sample.
uint16_t SampleBytes(const WavDescription& d);

// The channel mask of the merged channels: the inputs' masks where every input states one for
// exactly its channels, no two overlap and each input's speakers come after the previous
// input's (so that the order of the channels is the order the mask names); otherwise 0.
uint32_t MergedChannelMask(const std::vector<const WavDescription*>& inputs);

enum class MergeFit : uint8_t {
  kFits,
  kFrameTooLarge,     // a merged frame's bytes (its block align) past 65535
  kByteRateTooLarge,  // a second's bytes (its byte rate) past 2^32 - 1
};

// Whether the fmt chunk of a merge of these inputs fits its fields: a frame's bytes in 16 bits,
// the byte rate in 32; the frame is told first.
MergeFit CheckMergeFit(const std::vector<const WavDescription*>& inputs);

// The merged frame's bytes and a second's bytes of these inputs, as they would be stated.
uint64_t MergedFrameBytes(const std::vector<const WavDescription*>& inputs);
uint64_t MergedByteRate(const std::vector<const WavDescription*>& inputs);

// The description of the merged file's format (inputs that agree and fit): every channel of
// every input, PCM or float as the inputs are, with WAVE_FORMAT_EXTENSIBLE where more than two
// channels, more than 16 bits of PCM or valid bits below the container's need it (its channel
// mask from MergedChannelMask); its data size for their common number of frames.
WavDescription MergedFormat(const std::vector<const WavDescription*>& inputs);

}  // namespace vorlandix
