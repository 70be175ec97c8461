// The MMX row in AVX2, eight pixels per register (-mavx2).
#include "support/blend/levels/mmx_row_simd.h"
#include "support/blend/levels/simd_avx2.h"

namespace vorlandix {
namespace blend {

constexpr VariantSet kMmxRowAvx2Variants = MmxRowRoutines<Avx2>();

}  // namespace blend
}  // namespace vorlandix
