// The twelve plain blends in AVX2 (-mavx2).
#include "support/blend/levels/plain_blends_simd.h"
#include "support/blend/levels/simd_avx2.h"

namespace vorlandix {
namespace blend {

constexpr VariantSet kPlainAvx2Variants = PlainBlendRoutines<Avx2>();

}  // namespace blend
}  // namespace vorlandix
