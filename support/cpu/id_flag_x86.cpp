// The ID-flag test of 32-bit x86: processors before CPUID keep EFLAGS bit 21 fixed.
#include <cstdint>

namespace vorlandix {

uint32_t IdFlagToggles() {
  uint32_t written;
  uint32_t readBack;
  // Flip bit 21, write it, read the flags again, then put the original flags back.
  __asm__ volatile(
      "pushfl\n\t"
      "popl %0\n\t"
      "pushl %0\n\t"
      "xorl $0x200000, %0\n\t"
      "pushl %0\n\t"
      "popfl\n\t"
      "pushfl\n\t"
      "popl %1\n\t"
      "popfl\n\t"
      : "=&r"(written), "=&r"(readBack)
      :
      : "cc");
  return readBack == written ? 1 : 0;
}

}  // namespace vorlandix
