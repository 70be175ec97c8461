// The copies and keyed copies in SSE2 (-msse2 in the 32-bit build).
#include "support/blend/levels/copies_simd.h"
#include "support/blend/levels/simd_sse2.h"

namespace vorlandix {
namespace blend {

constexpr VariantSet kCopiesSse2Variants = CopyRoutines<Sse2>();

}  // namespace blend
}  // namespace vorlandix
