// The plain interleave routines and the choice of a variant at run time.
#include "wav/engine/interleave/interleave.h"

#include <atomic>
#include <cstring>

#include "wav/engine/interleave/interleave_variants.h"

namespace vorlandix {

void InterleavePlain(const InterleaveSource* sources, size_t streams, size_t frames, uint8_t* out) {
  for (size_t f = 0; f < frames; ++f) {
    for (size_t s = 0; s < streams; ++s) {
      const uint32_t width = sources[s].width;
      std::memcpy(out, sources[s].data + f * width, width);
      out += width;
    }
  }
}

namespace interleave {
namespace {

// Frame by frame, with the width known to the compiler.
template <uint32_t kWidth>
void PlainUniform(const uint8_t* const* sources, size_t streams, size_t frames, uint8_t* out) {
  for (size_t f = 0; f < frames; ++f) {
    for (size_t s = 0; s < streams; ++s) {
      std::memcpy(out, sources[s] + f * kWidth, kWidth);
      out += kWidth;
    }
  }
}

// By level; null for the levels without interleave code of their own.
const VariantSet* const kLevelSets[kLevels] = {&kPlainVariants, nullptr,        &kSse2Variants,
                                               &kSsse3Variants, &kAvx2Variants, nullptr};

// -1 until the first choice; racing first choices store the same level.
std::atomic<int> active{-1};

}  // namespace

const VariantSet kPlainVariants = {{PlainUniform<2>, PlainUniform<3>, PlainUniform<4>}};

UniformRoutine VariantAt(Level level, uint32_t width) {
  const VariantSet* set = kLevelSets[static_cast<int>(level)];
  if (set == nullptr || width < kFirstWidth || width > kLastWidth) {
    return nullptr;
  }
  return set->at[width - kFirstWidth];
}

Level RequestedLevel() {
  return RequestedCpuLevel("VORLANDIX_INTERLEAVE");
}

Level ActiveLevel() {
  int level = active.load(std::memory_order_relaxed);
  if (level < 0) {
    level = static_cast<int>(LowerLevel(RequestedLevel(), ProcessorCpuLevel()));
    active.store(level, std::memory_order_relaxed);
  }
  return static_cast<Level>(level);
}

Level ChosenLevel(uint32_t width) {
  for (int level = static_cast<int>(ActiveLevel()); level > 0; --level) {
    if (VariantAt(static_cast<Level>(level), width) != nullptr) {
      return static_cast<Level>(level);
    }
  }
  return Level::kPlain;
}

}  // namespace interleave

void Interleave(const InterleaveSource* sources, size_t streams, size_t frames, uint8_t* out) {
  constexpr size_t kMostUniform = 64;  // more streams than any recorder writes at once
  const uint32_t width = streams == 0 ? 0 : sources[0].width;
  bool uniform = streams <= kMostUniform;
  for (size_t s = 1; uniform && s < streams; ++s) {
    uniform = sources[s].width == width;
  }
  // The choice is made even where the plain routine serves, so that a refused cap is reported
  // by every merge.
  const interleave::Level level = interleave::ChosenLevel(width);
  interleave::UniformRoutine routine = uniform ? interleave::VariantAt(level, width) : nullptr;
  if (routine == nullptr) {
    InterleavePlain(sources, streams, frames, out);
    return;
  }
  const uint8_t* data[kMostUniform];
  for (size_t s = 0; s < streams; ++s) {
    data[s] = sources[s].data;
  }
  routine(data, streams, frames, out);
}

}  // namespace vorlandix
