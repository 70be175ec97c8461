// The plain interleave routines and the choice of a variant at run time.
#include "wav/engine/interleave.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "support/cpu/cpu_info.h"
#include "wav/engine/interleave_variants.h"

namespace vorlandix {

// The write position runs on across streams and frames, so widths may differ: with widths 2 and 3,
// frame 1 starts at byte 5 of out. The regions must not overlap, since the copies are memcpy.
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

// Indexed by Level's numeric value, as is kLevelNames, so both tables must keep the order of the
// enum.
const VariantSet* const kLevelSets[kLevels] = {&kPlainVariants, &kSse2Variants, &kSsse3Variants,
                                               &kAvx2Variants};
const char* const kLevelNames[kLevels] = {"plain", "sse2", "ssse3", "avx2"};

// -1 until the first choice; racing first choices store the same level.
std::atomic<int> active{-1};

// The variant up to `cap` for a width: the widest level at or below it that has one.
UniformRoutine VariantUpTo(Level cap, uint32_t width) {
  // Stepping down covers levels with a gap: width 3 capped at sse2 finds no SSE2 routine and ends
  // at PlainUniform<3>.
  for (int level = static_cast<int>(cap); level >= 0; --level) {
    if (UniformRoutine routine = VariantAt(static_cast<Level>(level), width)) {
      return routine;
    }
  }
  // Reached only for widths outside kFirstWidth to kLastWidth, because the plain level fills every
  // slot between them.
  return nullptr;
}

}  // namespace

const VariantSet kPlainVariants = {{PlainUniform<2>, PlainUniform<3>, PlainUniform<4>}};

UniformRoutine VariantAt(Level level, uint32_t width) {
  // Tested before the subtraction below, which is unsigned: width 0 would wrap to a huge index.
  if (width < kFirstWidth || width > kLastWidth) {
    return nullptr;
  }
  return kLevelSets[static_cast<int>(level)]->at[width - kFirstWidth];
}

Level ProcessorLevel() {
  if ((CpuFeatureFlags() & kCpuFeatureSse2) == 0) {
    return Level::kPlain;
  }
  if (!CpuHasSsse3()) {
    return Level::kSse2;
  }
  return CpuHasAvx2() ? Level::kAvx2 : Level::kSsse3;
}

Level RequestedLevel() {
  if (const char* name = std::getenv("VORLANDIX_INTERLEAVE")) {
    for (int level = 0; level < kLevels; ++level) {
      if (std::strcmp(name, kLevelNames[level]) == 0) {
        return static_cast<Level>(level);
      }
    }
  }
  return Level::kAvx2;
}

// The environment and the processor are consulted until a level is stored; later changes to the
// variable have no effect. Relaxed order is enough because the integer is the only data passed
// between threads.
Level ActiveLevel() {
  int level = active.load(std::memory_order_relaxed);
  if (level < 0) {
    int requested = static_cast<int>(RequestedLevel());
    int processor = static_cast<int>(ProcessorLevel());
    // Levels are numbered from narrowest to widest, so the smaller number is the lower level: avx2
    // (3) requested on an SSSE3 processor (2) gives 2.
    level = requested < processor ? requested : processor;
    active.store(level, std::memory_order_relaxed);
  }
  return static_cast<Level>(level);
}

const char* LevelName(Level level) {
  return kLevelNames[static_cast<int>(level)];
}

}  // namespace interleave

void Interleave(const InterleaveSource* sources, size_t streams, size_t frames, uint8_t* out) {
  constexpr size_t kMostUniform = 64;  // more streams than any recorder writes at once
  const uint32_t width = streams == 0 ? 0 : sources[0].width;
  // This limit also keeps the copy loop below within data; 65 streams of one width take the plain
  // routine.
  bool uniform = streams <= kMostUniform;
  for (size_t s = 1; uniform && s < streams; ++s) {
    uniform = sources[s].width == width;
  }
  interleave::UniformRoutine routine =
      uniform ? interleave::VariantUpTo(interleave::ActiveLevel(), width) : nullptr;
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
