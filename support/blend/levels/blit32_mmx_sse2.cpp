// The MMX row in SSE2, four pixels per register (-msse2 in the 32-bit build).
#include "support/blend/levels/mmx_row_simd.h"
#include "support/blend/levels/simd_sse2.h"

namespace vorlandix {
namespace blend {

constexpr VariantSet kMmxRowSse2Variants = MmxRowRoutines<Sse2>();

}  // namespace blend
}  // namespace vorlandix
