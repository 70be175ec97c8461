// Where a wider level is slower: the routines that run narrower than the processor allows on a
// kind of processor. From the blend benchmark (bench/blend_bench.cpp prints every routine at
// every level beside memcpy at 1024 x 1024):
//   - AMD family 0x19 with AVX-512 (Zen 4 EPYC): 16-bit subtract ran at 0.29 of memcpy's pixel
//     rate at AVX-512 and at 0.54 at AVX2.
//   - AMD family 0x19 with AVX2 only (Zen 3 EPYC): every blend is fastest at AVX2, at twice
//     SSE2's rate or more. The plain copies run some 5% faster at SSE2 on 1024 x 1024, where
//     memory bounds both, but twice as fast at AVX2 on 64 x 64, in the first-level cache, so
//     they keep AVX2.
// A kind of processor without an entry runs every routine at the widest level it has.
#include "support/blend/blend_variants.h"

namespace vorlandix {
namespace blend {
namespace {

struct Preference {
  CpuVendor vendor;
  uint32_t family;
  Slot slot;
  Level widest;
};

const Preference kPreferences[] = {
    // Zen 4; Zen 3, of the same family, has no AVX-512, so the entry changes nothing there.
    {CpuVendor::kAmd, 0x19, kSub16, Level::kAvx2},
};

}  // namespace

Level PreferredLevel(Slot slot, const CpuKind& kind) {
  for (const Preference& p : kPreferences) {
    if (p.slot == slot && p.vendor == kind.vendor && p.family == kind.family) {
      return p.widest;
    }
  }
  return Level::kAvx512;
}

}  // namespace blend
}  // namespace vorlandix
