#pragma once
// The processor instructions behind the queries of cpu_info.h, reached through a replaceable
// table so that tests can play processors this machine is not: one without CPUID, one whose
// highest leaf is 0, one without extended leaves, one whose operating system does not save the
// wide registers.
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
  // Executes XGETBV for register 0 (XCR0: the register states the operating system saves).
  // Only valid where CPUID leaf 1 reports OSXSAVE.
  uint64_t (*xgetbv)();
};

// The real instructions of this build.
CpuInstructions HardwareCpuInstructions();
// Makes the queries use `replacement` from now on and returns the table used so far.
CpuInstructions SetCpuInstructions(const CpuInstructions& replacement);
// The table the queries use now.
const CpuInstructions& ActiveCpuInstructions();

}  // namespace vorlandix
