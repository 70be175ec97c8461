// The keyed copies in AVX2 (-mavx2).
#include "support/blend/copy_keyed_simd.h"
#include "support/blend/simd_avx2.h"

namespace vorlandix {
namespace blend {

constexpr VariantSet kCopyKeyedAvx2Variants = CopyKeyedRoutines<Avx2>();

}  // namespace blend
}  // namespace vorlandix
