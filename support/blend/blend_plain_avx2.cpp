// The plain blends compiled for AVX2 (-mavx2), which the compiler uses to widen their pixel
// loops to eight 32-bit lanes, with the plain results.
#include "support/blend/blend_variants.h"
#include "support/blend/plain_blends.h"

namespace vorlandix {
namespace blend {

constexpr VariantSet kPlainAvx2Variants = MakeVariantSet(kPlainBlends);

}  // namespace blend
}  // namespace vorlandix
