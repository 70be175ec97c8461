/*
 * Answers processor queries by masking bits out of the registers that the active instruction set
 * of calls returns for a CPUID leaf. Nearly every query first goes through the leaf 0 query, which
 * rewrites the shared vendor buffer and whose zero result stops the query before a higher leaf is
 * asked. The wide-vector checks also need the operating system's saved register states. The time
 * stamp and the rotations stand apart from this chain.
 */
#include "support/cpu/cpu_info.h"

#include <x86intrin.h>

#include <cstring>

#include "support/cpu/cpu_instructions.h"

namespace vorlandix {
namespace {

constexpr uint32_t kExtendedBase = 0x80000000u;
constexpr uint32_t kExtendedFeatures = 0x80000001u;

constexpr uint32_t kSsse3 = 1u << 9;  // leaf 1 ECX
constexpr uint32_t kStructuredFeatures = 7;
constexpr uint32_t kOsxsaveAndAvx = (1u << 27) | (1u << 28);  // leaf 1 ECX
constexpr uint64_t kXmmAndYmmSaved = 0x6;                     // XCR0 bits 1 and 2
constexpr uint64_t kAvx512StatesSaved = 0xe6;                 // and bits 5-7 (mask, ZMM)
constexpr uint32_t kAvx2 = 1u << 5;                           // leaf 7 EBX
constexpr uint32_t kAvx512FoundationAndBytes = (1u << 16) | (1u << 30);

// EBX, EDX, ECX of leaf 0 in that order spell the vendor text; the fourth word stays zero and
// terminates it.
unsigned char vendorBuffer[16];

CpuIdRegisters Cpuid(uint32_t leaf) {
  return ActiveCpuInstructions().cpuid(leaf);
}

// Lowest byte first, the order in which CPUID packs its text: 0x756e6547 is stored as "Genu".
void StoreWord(unsigned char* at, uint32_t value) {
  at[0] = static_cast<unsigned char>(value);
  at[1] = static_cast<unsigned char>(value >> 8);
  at[2] = static_cast<unsigned char>(value >> 16);
  at[3] = static_cast<unsigned char>(value >> 24);
}

}  // namespace

uint32_t CpuIdAvailable() {
  return ActiveCpuInstructions().idFlagToggles() ? 1 : 0;
}

uint32_t CpuMaxLeaf() {
  if (!CpuIdAvailable()) {
    return 0;
  }
  CpuIdRegisters leaf0 = Cpuid(0);
  StoreWord(vendorBuffer + 0, leaf0.ebx);
  StoreWord(vendorBuffer + 4, leaf0.edx);
  StoreWord(vendorBuffer + 8, leaf0.ecx);
  StoreWord(vendorBuffer + 12, 0);
  return leaf0.eax;
}

uint32_t CpuFeatureFlags() {
  if (!CpuMaxLeaf()) {
    return 0;
  }
  return Cpuid(1).edx;
}

const char* CpuVendorString() {
  if (!CpuMaxLeaf()) {
    return nullptr;
  }
  // The pointer is to the shared buffer, so the caller must not free it, and later queries write
  // to it again.
  return reinterpret_cast<const char*>(vendorBuffer);
}

uint32_t CpuFamily() {
  if (!CpuMaxLeaf()) {
    return 0;
  }
  const uint32_t signature = Cpuid(1).eax;
  const uint32_t family = (signature >> 8) & 0xf;
  // With a signature of 0x00800f00 the base field is 15 and the extended field 8, giving 23, or
  // 0x17.
  return family == 0xf ? family + ((signature >> 20) & 0xff) : family;
}

CpuVendor ProcessorVendor() {
  const char* vendor = CpuVendorString();
  if (vendor == nullptr) {
    return CpuVendor::kOther;
  }
  if (std::strcmp(vendor, "GenuineIntel") == 0) {
    return CpuVendor::kIntel;
  }
  return std::strcmp(vendor, "AuthenticAMD") == 0 ? CpuVendor::kAmd : CpuVendor::kOther;
}

CpuKind ProcessorKind() {
  return {ProcessorVendor(), CpuFamily()};
}

uint32_t CpuHasExtendedLeaves() {
  if (!CpuMaxLeaf()) {
    return 0;
  }
  return Cpuid(kExtendedBase).eax >= kExtendedFeatures ? 1 : 0;
}

uint32_t CpuExtendedFeatureFlags() {
  if (!CpuHasExtendedLeaves()) {
    return 0;
  }
  return Cpuid(kExtendedFeatures).edx;
}

uint32_t CpuHasSsse3() {
  if (!CpuMaxLeaf()) {
    return 0;
  }
  return (Cpuid(1).ecx & kSsse3) != 0 ? 1 : 0;
}

namespace {

// 1 when the processor has AVX and every bit of leaf7Ebx, and the operating system saves every
// register state of savedStates; asks only as far as needed (see cpu_info.h).
uint32_t HasSavedWideFeatures(uint64_t savedStates, uint32_t leaf7Ebx) {
  const uint32_t highest = CpuMaxLeaf();
  // OSXSAVE has to be confirmed before xgetbv below, since that instruction faults when the bit is
  // clear.
  if (highest == 0 || (Cpuid(1).ecx & kOsxsaveAndAvx) != kOsxsaveAndAvx) {
    return 0;
  }
  // Every requested state must be present: an XCR0 of 0x7 passes the mask 0x6 but fails 0xe6,
  // because only 0x6 remains.
  if ((ActiveCpuInstructions().xgetbv() & savedStates) != savedStates) {
    return 0;
  }
  // Some processors answer a leaf above their highest with another leaf's data, whose bits would
  // be misread as features.
  if (highest < kStructuredFeatures) {
    return 0;
  }
  return (Cpuid(kStructuredFeatures).ebx & leaf7Ebx) == leaf7Ebx ? 1 : 0;
}

}  // namespace

uint32_t CpuHasAvx2() {
  return HasSavedWideFeatures(kXmmAndYmmSaved, kAvx2);
}

uint32_t CpuHasAvx512() {
  return HasSavedWideFeatures(kAvx512StatesSaved, kAvx512FoundationAndBytes);
}

uint32_t ReadTimeStamp(uint64_t* counter) {
  uint64_t now = __rdtsc();
  unsigned char bytes[8];
  StoreWord(bytes, static_cast<uint32_t>(now));
  StoreWord(bytes + 4, static_cast<uint32_t>(now >> 32));
  std::memcpy(counter, bytes, sizeof bytes);
  return static_cast<uint32_t>(now);
}

uint32_t RotateLeft(uint32_t value, uint32_t count) {
  count &= 31;
  // The second mask keeps a count of 0 from shifting by 32, which is undefined; both halves then
  // equal value.
  return (value << count) | (value >> ((32 - count) & 31));
}

uint32_t RotateRight(uint32_t value, uint32_t count) {
  count &= 31;
  return (value >> count) | (value << ((32 - count) & 31));
}

}  // namespace vorlandix
