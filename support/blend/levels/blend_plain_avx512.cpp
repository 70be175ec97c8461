// The twelve plain blends in AVX-512 (-mavx512f -mavx512bw).
#include "support/blend/levels/plain_blends_simd.h"
#include "support/blend/levels/simd_avx512.h"

namespace vorlandix {
namespace blend {

constexpr VariantSet kPlainAvx512Variants = PlainBlendRoutines<Avx512>();

}  // namespace blend
}  // namespace vorlandix
