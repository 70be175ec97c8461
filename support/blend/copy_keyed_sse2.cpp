// The keyed copies in SSE2 (-msse2 in the 32-bit build).
#include "support/blend/copy_keyed_simd.h"
#include "support/blend/simd_sse2.h"

namespace vorlandix {
namespace blend {

constexpr VariantSet kCopyKeyedSse2Variants = CopyKeyedRoutines<Sse2>();

}  // namespace blend
}  // namespace vorlandix
