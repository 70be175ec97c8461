#include "support/cpu/cpu_instructions.h"

#include <cpuid.h>

namespace vorlandix {

// Defined per processor family: the 32-bit build really flips EFLAGS bit 21.
uint32_t IdFlagToggles();

namespace {

CpuIdRegisters HardwareCpuid(uint32_t leaf) {
  CpuIdRegisters r{};
  __cpuid_count(leaf, 0, r.eax, r.ebx, r.ecx, r.edx);
  return r;
}

CpuInstructions active = {IdFlagToggles, HardwareCpuid};

}  // namespace

CpuInstructions HardwareCpuInstructions() {
  return {IdFlagToggles, HardwareCpuid};
}

CpuInstructions SetCpuInstructions(const CpuInstructions& replacement) {
  CpuInstructions previous = active;
  active = replacement;
  return previous;
}

const CpuInstructions& ActiveCpuInstructions() {
  return active;
}

}  // namespace vorlandix
