// The entry points of the 22 routines and the choice of their variants (see blend_variants.h).
#include <atomic>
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
    {&kCopyKeyedAvx512Variants, nullptr, nullptr},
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
  if (const char* name = std::getenv("VORLANDIX_BLEND")) {
    for (int level = 0; level < kLevels; ++level) {
      if (std::strcmp(name, kLevelNames[level]) == 0) {
        return static_cast<Level>(level);
      }
    }
  }
  return Level::kAvx512;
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

void Blit16Copy(BlitParams* p) {
  Run(blend::kCopy16, p);
}
void Blit16CopyKeyed(BlitParams* p) {
  Run(blend::kCopyKeyed16, p);
}
void Blit16Alpha(BlitParams* p) {
  Run(blend::kAlpha16, p);
}
void Blit16AlphaKeyed(BlitParams* p) {
  Run(blend::kAlphaKeyed16, p);
}
void Blit16Add(BlitParams* p) {
  Run(blend::kAdd16, p);
}
void Blit16AddKeyed(BlitParams* p) {
  Run(blend::kAddKeyed16, p);
}
void Blit16Sub(BlitParams* p) {
  Run(blend::kSub16, p);
}
void Blit16SubKeyed(BlitParams* p) {
  Run(blend::kSubKeyed16, p);
}
void Blit32Copy(BlitParams* p) {
  Run(blend::kCopy32, p);
}
void Blit32CopyKeyed(BlitParams* p) {
  Run(blend::kCopyKeyed32, p);
}
void Blit32Alpha(BlitParams* p) {
  Run(blend::kAlpha32, p);
}
void Blit32AlphaKeyed(BlitParams* p) {
  Run(blend::kAlphaKeyed32, p);
}
void Blit32Add(BlitParams* p) {
  Run(blend::kAdd32, p);
}
void Blit32AddKeyed(BlitParams* p) {
  Run(blend::kAddKeyed32, p);
}
void Blit32Sub(BlitParams* p) {
  Run(blend::kSub32, p);
}
void Blit32SubKeyed(BlitParams* p) {
  Run(blend::kSubKeyed32, p);
}
void Blit32AlphaMmx(BlitParams* p) {
  Run(blend::kAlpha32Mmx, p);
}
void Blit32AlphaKeyedMmx(BlitParams* p) {
  Run(blend::kAlphaKeyed32Mmx, p);
}
void Blit32AddMmx(BlitParams* p) {
  Run(blend::kAdd32Mmx, p);
}
void Blit32AddKeyedMmx(BlitParams* p) {
  Run(blend::kAddKeyed32Mmx, p);
}
void Blit32SubMmx(BlitParams* p) {
  Run(blend::kSub32Mmx, p);
}
void Blit32SubKeyedMmx(BlitParams* p) {
  Run(blend::kSubKeyed32Mmx, p);
}

}  // namespace vorlandix
