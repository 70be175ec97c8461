#include "support/blend/blend.h"

namespace vorlandix {

// Rows 0 and 1 are the same 16-bit routines; the MMX row shares the plain copies.
const BlitRoutine BlendTable[4][8] = {
    {Blit16Copy, Blit16CopyKeyed, Blit16Alpha, Blit16AlphaKeyed, Blit16Add, Blit16AddKeyed,
     Blit16Sub, Blit16SubKeyed},
    {Blit16Copy, Blit16CopyKeyed, Blit16Alpha, Blit16AlphaKeyed, Blit16Add, Blit16AddKeyed,
     Blit16Sub, Blit16SubKeyed},
    {Blit32Copy, Blit32CopyKeyed, Blit32Alpha, Blit32AlphaKeyed, Blit32Add, Blit32AddKeyed,
     Blit32Sub, Blit32SubKeyed},
    {Blit32Copy, Blit32CopyKeyed, Blit32AlphaMmx, Blit32AlphaKeyedMmx, Blit32AddMmx,
     Blit32AddKeyedMmx, Blit32SubMmx, Blit32SubKeyedMmx},
};

}  // namespace vorlandix
