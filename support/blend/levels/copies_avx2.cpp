// The copies and keyed copies in AVX2 (-mavx2).
#include "support/blend/levels/copies_simd.h"
#include "support/blend/levels/simd_avx2.h"

namespace vorlandix {
namespace blend {

constexpr VariantSet kCopiesAvx2Variants = CopyRoutines<Avx2>();

}  // namespace blend
}  // namespace vorlandix
