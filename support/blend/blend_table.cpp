#include "support/blend/blend.h"

namespace vorlandix {

#define VORLANDIX_BLEND_TABLE_ENTRY(name, slot) name,
#define VORLANDIX_BLEND_COUNT(name, slot) +1

// A row with too few routines would be filled with nulls without a word.
static_assert(0 VORLANDIX_BLEND_ROUTINES_16(VORLANDIX_BLEND_COUNT) == 8, "a full 16-bit row");
static_assert(0 VORLANDIX_BLEND_ROUTINES_32(VORLANDIX_BLEND_COUNT) == 8, "a full 32-bit row");
static_assert(0 VORLANDIX_BLEND_ROUTINES_32_MMX(VORLANDIX_BLEND_COUNT) == 6,
              "the MMX row's blends");

// Rows 0 and 1 are the same 16-bit routines; the MMX row shares the plain copies.
const BlitRoutine BlendTable[4][8] = {
    {VORLANDIX_BLEND_ROUTINES_16(VORLANDIX_BLEND_TABLE_ENTRY)},
    {VORLANDIX_BLEND_ROUTINES_16(VORLANDIX_BLEND_TABLE_ENTRY)},
    {VORLANDIX_BLEND_ROUTINES_32(VORLANDIX_BLEND_TABLE_ENTRY)},
    {Blit32Copy, Blit32CopyKeyed, VORLANDIX_BLEND_ROUTINES_32_MMX(VORLANDIX_BLEND_TABLE_ENTRY)},
};

#undef VORLANDIX_BLEND_TABLE_ENTRY
#undef VORLANDIX_BLEND_COUNT

}  // namespace vorlandix
