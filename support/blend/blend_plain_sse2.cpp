// The plain blends compiled for SSE2 (-msse2 in the 32-bit build, the baseline of the 64-bit
// one): the compiler widens their pixel loops, with the plain results.
#include "support/blend/blend_variants.h"
#include "support/blend/plain_blends.h"

namespace vorlandix {
namespace blend {

constexpr VariantSet kPlainSse2Variants = MakeVariantSet(kPlainBlends);

}  // namespace blend
}  // namespace vorlandix
