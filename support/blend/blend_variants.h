#pragma once
// The variants behind the 22 blend routines, and the choice among them at run time.
//
// Each routine of blend.h is a fixed entry point (the one BlendTable holds) that calls the
// variant chosen for it: the one of the widest level (support/cpu/cpu_levels.h) that the
// processor and its operating system support, that VORLANDIX_BLEND allows (the rule of
// cpu_levels.h), and that is worth running that routine at on this kind of processor (see
// PreferredLevel). Every variant gives the results of the others to the bit and treats the
// record the same way, so the choice never shows in a result.
//
// Variants of one level live in files of their own, compiled with that level's instructions
// and nothing else is. A level offers a variant only where it has one (SSSE3 offers none); the
// choice falls back to the next lower level that has one. The MMX-row routines have no variant
// below MMX (they run only on processors with MMX), so for them a plain choice means their MMX
// code.
#include <cstdint>

#include "support/blend/blend.h"
#include "support/cpu/cpu_info.h"
#include "support/cpu/cpu_levels.h"

namespace vorlandix {
namespace blend {

// The routines in the order of blend_list.h.
enum Slot : int {
#define VORLANDIX_BLEND_SLOT(name, slot) slot,
  VORLANDIX_BLEND_ROUTINES(VORLANDIX_BLEND_SLOT)
#undef VORLANDIX_BLEND_SLOT
      kSlots
};

using Level = CpuLevel;
constexpr int kLevels = kCpuLevels;

// The variants that one file offers, null where it has none. Only data: reading a set runs
// none of the code it names, so sets of levels the processor lacks may be looked at freely.
struct VariantSet {
  BlitRoutine at[kSlots];
};

struct SlotRoutine {
  Slot slot;
  BlitRoutine routine;
};

// A set from (slot, routine) pairs, worked out while compiling.
template <int kCount>
constexpr VariantSet MakeVariantSet(const SlotRoutine (&pairs)[kCount]) {
  VariantSet set{};
  for (const SlotRoutine& pair : pairs) {
    set.at[pair.slot] = pair.routine;
  }
  return set;
}

// The sets of each file, by level.
extern const VariantSet kPlainVariants;       // the 16 plain routines
extern const VariantSet kMmxRowMmxVariants;   // the MMX row in MMX
extern const VariantSet kPlainSse2Variants;   // the twelve blends of rows 0 to 2
extern const VariantSet kCopiesSse2Variants;  // the copies and keyed copies
extern const VariantSet kMmxRowSse2Variants;
extern const VariantSet kPlainAvx2Variants;
extern const VariantSet kCopiesAvx2Variants;
extern const VariantSet kMmxRowAvx2Variants;
extern const VariantSet kCopyKeyedAvx512Variants;
extern const VariantSet kPlainAvx512Variants;
extern const VariantSet kMmxRowAvx512Variants;

// What a level offers for a slot, null when it offers nothing. Pure data, as above.
BlitRoutine VariantAt(Level level, Slot slot);
// The level whose variant a choice up to `cap` gives a slot (see the fall-back above), and
// that variant.
Level LevelUpTo(Level cap, Slot slot);
BlitRoutine VariantUpTo(Level cap, Slot slot);

// The widest level worth running a slot at on a kind of processor: kAvx512 unless a narrower
// level was measured faster there (the table in blend_preferences.cpp).
Level PreferredLevel(Slot slot, const CpuKind& kind);

// The cap of VORLANDIX_BLEND (RequestedCpuLevel's rule).
Level RequestedLevel();

// Makes every routine use, from now on, its variant up to the lower of cap, ProcessorCpuLevel()
// and its PreferredLevel on ProcessorKind(), and returns the lower of the first two. Without a
// call, the first routine called makes the choice for RequestedLevel().
Level SelectBlendLevel(Level cap);
// The variant a routine calls now, and the level it comes from (making the first choice if none
// was made yet).
BlitRoutine ActiveVariant(Slot slot);
Level ChosenLevel(Slot slot);

}  // namespace blend
}  // namespace vorlandix
