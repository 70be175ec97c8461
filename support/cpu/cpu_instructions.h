#pragma once
// The two processor instructions behind the queries of cpu_info.h, reached through a
// replaceable table so that tests can play processors this machine is not: one without CPUID,
// one whose highest leaf is 0, one without extended leaves.
#include <cstdint>

namespace vorlandix {

struct CpuIdRegisters {
  uint32_t eax;
  uint32_t ebx;
  uint32_t ecx;
  uint32_t edx;
};

struct CpuInstructions {
  // Flips the ID flag of EFLAGS and reads the flags back: 1 when the bit took its new state.
  uint32_t (*idFlagToggles)();
  // Executes CPUID for the leaf (sub-leaf 0).
  CpuIdRegisters (*cpuid)(uint32_t leaf);
};

// The real instructions of this build.
CpuInstructions HardwareCpuInstructions();
// Makes the queries use `replacement` from now on and returns the table used so far.
CpuInstructions SetCpuInstructions(const CpuInstructions& replacement);
// The table the queries use now.
const CpuInstructions& ActiveCpuInstructions();

}  // namespace vorlandix
