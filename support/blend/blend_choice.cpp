// The entry points of the 22 routines and the choice of their variants (see blend_variants.h).
#include <atomic>

#include "support/blend/blend.h"
#include "support/blend/blend_variants.h"

namespace vorlandix {
namespace blend {
namespace {

constexpr int kSetsPerLevel = 3;

// The sets of each level, by level; a later set of a level goes before an earlier one.
const VariantSet* const kLevelSets[kLevels][kSetsPerLevel] = {
    {&kPlainVariants, nullptr, nullptr},
    {&kMmxRowMmxVariants, nullptr, nullptr},
    {&kPlainSse2Variants, &kCopiesSse2Variants, &kMmxRowSse2Variants},
    {nullptr, nullptr, nullptr},
    {&kPlainAvx2Variants, &kCopiesAvx2Variants, &kMmxRowAvx2Variants},
    {&kPlainAvx512Variants, &kCopyKeyedAvx512Variants, &kMmxRowAvx512Variants},
};

// Null until the first choice. A relaxed load suffices: an entry only ever names code that
// exists, racing choices store the same values, and a routine's level is read only for
// reports.
std::atomic<BlitRoutine> active[kSlots];
std::atomic<Level> activeLevel[kSlots];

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

Level LevelUpTo(Level cap, Slot slot) {
  for (int level = static_cast<int>(cap); level >= 0; --level) {
    if (VariantAt(static_cast<Level>(level), slot) != nullptr) {
      return static_cast<Level>(level);
    }
  }
  for (int level = static_cast<int>(cap) + 1; level < kLevels; ++level) {
    if (VariantAt(static_cast<Level>(level), slot) != nullptr) {
      return static_cast<Level>(level);
    }
  }
  return Level::kPlain;
}

BlitRoutine VariantUpTo(Level cap, Slot slot) {
  return VariantAt(LevelUpTo(cap, slot), slot);
}

Level RequestedLevel() {
  return RequestedCpuLevel("VORLANDIX_BLEND");
}

Level SelectBlendLevel(Level cap) {
  const Level level = LowerLevel(cap, ProcessorCpuLevel());
  const CpuKind kind = ProcessorKind();
  for (int slot = 0; slot < kSlots; ++slot) {
    const Slot s = static_cast<Slot>(slot);
    const Level from = LevelUpTo(LowerLevel(level, PreferredLevel(s, kind)), s);
    activeLevel[slot].store(from, std::memory_order_relaxed);
    active[slot].store(VariantAt(from, s), std::memory_order_relaxed);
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

Level ChosenLevel(Slot slot) {
  ActiveVariant(slot);
  return activeLevel[slot].load(std::memory_order_relaxed);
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
