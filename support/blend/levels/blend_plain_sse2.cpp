// The twelve plain blends in SSE2 (-msse2 in the 32-bit build).
#include "support/blend/levels/plain_blends_simd.h"
#include "support/blend/levels/simd_sse2.h"

namespace vorlandix {
namespace blend {

constexpr VariantSet kPlainSse2Variants = PlainBlendRoutines<Sse2>();

}  // namespace blend
}  // namespace vorlandix
