// The twelve plain blends in AVX2 (-mavx2).
#include "support/blend/plain_blends_simd.h"
#include "support/blend/simd_avx2.h"

namespace vorlandix {
namespace blend {

constexpr VariantSet kPlainAvx2Variants = PlainBlendRoutines<Avx2>();

}  // namespace blend
}  // namespace vorlandix
