// The MMX row in AVX-512, sixteen pixels per register (-mavx512f -mavx512bw).
#include "support/blend/levels/mmx_row_simd.h"
#include "support/blend/levels/simd_avx512.h"

namespace vorlandix {
namespace blend {

constexpr VariantSet kMmxRowAvx512Variants = MmxRowRoutines<Avx512>();

}  // namespace blend
}  // namespace vorlandix
