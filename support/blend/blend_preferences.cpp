// Where a wider level is slower: the routines that run narrower than the processor allows on
// a kind of processor, from measurements of the blend benchmark (bench/blend_bench.cpp, which
// prints each routine at every level beside memcpy) at 1024 x 1024.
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
    // AMD family 0x19 with AVX-512 (Zen 4): 16-bit subtract ran at 0.29 of memcpy's pixel rate
    // at AVX-512 and 0.54 at AVX2. Zen 3, the same family without AVX-512, never reaches it.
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
