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

// Spelled as bytes so that no file needs the XSAVE target flag.
uint64_t HardwareXgetbv() {
  uint32_t low;
  uint32_t high;
  __asm__ volatile(".byte 0x0f, 0x01, 0xd0" : "=a"(low), "=d"(high) : "c"(0));
  return (uint64_t{high} << 32) | low;
}

CpuInstructions active = {IdFlagToggles, HardwareCpuid, HardwareXgetbv};

}  // namespace

CpuInstructions HardwareCpuInstructions() {
  return {IdFlagToggles, HardwareCpuid, HardwareXgetbv};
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
