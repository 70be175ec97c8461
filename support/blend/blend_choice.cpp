// The entry points of the 22 routines and the choice of their variants (see blend_variants.h).
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/blend/blend.h"
#include "support/blend/blend_variants.h"
#include "support/cpu/cpu_info.h"

namespace vorlandix {
namespace blend {
namespace {

constexpr int kSetsPerLevel = 3;

// The sets of each level, by level; a later set of a level goes before an earlier one.
const VariantSet* const kLevelSets[kLevels][kSetsPerLevel] = {
    {&kPlainVariants, nullptr, nullptr},
    {&kMmxRowMmxVariants, nullptr, nullptr},
    {&kPlainSse2Variants, &kCopiesSse2Variants, &kMmxRowSse2Variants},
    {&kPlainAvx2Variants, &kCopiesAvx2Variants, &kMmxRowAvx2Variants},
    {&kPlainAvx512Variants, &kCopyKeyedAvx512Variants, &kMmxRowAvx512Variants},
};

const char* const kLevelNames[kLevels] = {"plain", "mmx", "sse2", "avx2", "avx512"};

// Null until the first choice. A relaxed load suffices: an entry only ever names code that
// exists, and racing choices store the same values.
std::atomic<BlitRoutine> active[kSlots];

inline void Run(Slot slot, BlitParams* p) {
  ActiveVariant(slot)(p);
}

}  // namespace

BlitRoutine VariantAt(Level level, Slot slot) {
  BlitRoutine found = nullptr;
  for (const VariantSet* set : kLevelSets[static_cast<int>(level)]) {
    if (set != nullptr && set->at[slot] != nullptr) {
      found = set->at[slot];
    }
  }
  return found;
}

BlitRoutine VariantUpTo(Level cap, Slot slot) {
  for (int level = static_cast<int>(cap); level >= 0; --level) {
    if (BlitRoutine routine = VariantAt(static_cast<Level>(level), slot)) {
      return routine;
    }
  }
  for (int level = static_cast<int>(cap) + 1; level < kLevels; ++level) {
    if (BlitRoutine routine = VariantAt(static_cast<Level>(level), slot)) {
      return routine;
    }
  }
  return nullptr;
}

Level ProcessorLevel() {
  const uint32_t features = CpuFeatureFlags();
  if ((features & kCpuFeatureSse2) == 0) {
    return (features & kCpuFeatureMmx) != 0 ? Level::kMmx : Level::kPlain;
  }
  if (!CpuHasAvx2()) {
    return Level::kSse2;
  }
  return CpuHasAvx512() ? Level::kAvx512 : Level::kAvx2;
}

Level RequestedLevel() {
  const char* name = std::getenv("VORLANDIX_BLEND");
  if (name == nullptr || *name == '\0') {
    return Level::kAvx512;
  }
  for (int level = 0; level < kLevels; ++level) {
    if (std::strcmp(name, kLevelNames[level]) == 0) {
      return static_cast<Level>(level);
    }
  }
  // A misspelt level would otherwise test another path than the one asked for without a
  // word; the plain routines are the ones every other path is checked against.
  std::fprintf(stderr,
               "vorlandix: VORLANDIX_BLEND=\"%s\" is none of plain, mmx, sse2, avx2, avx512; "
               "the blend routines run plain (mmx, sse2, avx2 and avx512 disabled)\n",
               name);
  return Level::kPlain;
}

Level SelectBlendLevel(Level cap) {
  const Level processor = ProcessorLevel();
  const Level level = static_cast<int>(cap) < static_cast<int>(processor) ? cap : processor;
  for (int slot = 0; slot < kSlots; ++slot) {
    active[slot].store(VariantUpTo(level, static_cast<Slot>(slot)), std::memory_order_relaxed);
  }
  return level;
}

BlitRoutine ActiveVariant(Slot slot) {
  const BlitRoutine routine = active[slot].load(std::memory_order_relaxed);
  if (routine != nullptr) {
    return routine;
  }
  SelectBlendLevel(RequestedLevel());
  return active[slot].load(std::memory_order_relaxed);
}

}  // namespace blend

using blend::Run;

#define VORLANDIX_BLEND_ENTRY_POINT(name, slot) \
  void name(BlitParams* p) {                    \
    Run(blend::slot, p);                        \
  }
VORLANDIX_BLEND_ROUTINES(VORLANDIX_BLEND_ENTRY_POINT)
#undef VORLANDIX_BLEND_ENTRY_POINT

}  // namespace vorlandix
