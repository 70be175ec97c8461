// The MMX row in AVX2, eight pixels per register (-mavx2).
#include "support/blend/mmx_row_simd.h"
#include "support/blend/simd_avx2.h"

namespace vorlandix {
namespace blend {

constexpr VariantSet kMmxRowAvx2Variants = MmxRowRoutines<Avx2>();

}  // namespace blend
}  // namespace vorlandix
