// Every 64-bit x86 processor has CPUID, so the ID-flag test is answered without asking.
#include <cstdint>

namespace vorlandix {

uint32_t IdFlagToggles() {
  return 1;
}

}  // namespace vorlandix
