#pragma once
// Processor queries for x86: the CPUID instruction, the highest standard leaf with the vendor
// text, the standard and extended feature flags, the time-stamp counter and two rotations.
//
// The queries call each other in a fixed chain and cache nothing, so every call asks the
// processor again:
//   CpuMaxLeaf -> CpuIdAvailable
//   CpuFeatureFlags, CpuVendorString, CpuFamily, CpuHasExtendedLeaves -> CpuMaxLeaf
//   ProcessorVendor -> CpuVendorString; ProcessorKind -> ProcessorVendor, CpuFamily
//   CpuExtendedFeatureFlags -> CpuHasExtendedLeaves
// A processor whose highest standard leaf is 0 is treated like one without CPUID.
//
// The only state is a 16-byte vendor buffer, zero at program start, which every query that
// reaches leaf 0 rewrites with EBX, EDX, ECX of that leaf and a zero word. No lock: concurrent
// queries write the same bytes.
#include <cstdint>

namespace vorlandix {

// Bits of CpuFeatureFlags that say the processor has MMX and SSE2.
constexpr uint32_t kCpuFeatureMmx = 0x800000;
constexpr uint32_t kCpuFeatureSse2 = 0x4000000;

// 1 when the ID flag (bit 21) of EFLAGS can be flipped, that is when CPUID exists; else 0.
uint32_t CpuIdAvailable();
// EAX of leaf 0, and the vendor buffer filled from the same leaf; 0 without CPUID (buffer
// left as it was).
uint32_t CpuMaxLeaf();
// EDX of leaf 1; 0 when CpuMaxLeaf gives 0 (leaf 1 is then not asked).
uint32_t CpuFeatureFlags();
// The vendor buffer: 12 vendor characters and a terminating zero; null when CpuMaxLeaf gives 0.
const char* CpuVendorString();
// The family as vendors number their processors: bits 8-11 of leaf 1's EAX, plus its bits 20-27
// where the former are 15 (6 for Intel's cores since the Pentium Pro; 0x17 for AMD's Zen and
// Zen 2, 0x19 for Zen 3 and Zen 4, 0x1a for Zen 5); 0 when CpuMaxLeaf gives 0.
uint32_t CpuFamily();

enum class CpuVendor { kOther, kIntel, kAmd };
// The vendor that CpuVendorString names: "GenuineIntel", "AuthenticAMD", or another (kOther,
// also without CPUID).
CpuVendor ProcessorVendor();

// What a chooser of vector code may key its preferences on: the same instructions run at
// different speeds on different designs (see support/blend/blend_preferences.cpp).
struct CpuKind {
  CpuVendor vendor;
  uint32_t family;
};
CpuKind ProcessorKind();

// 1 when leaf 0x80000000 reports extended leaves up to at least 0x80000001, else 0.
uint32_t CpuHasExtendedLeaves();
// EDX of leaf 0x80000001; 0 when CpuHasExtendedLeaves gives 0.
uint32_t CpuExtendedFeatureFlags();

// 1 when the processor has SSSE3 (leaf 1, ECX bit 9); 0 when CpuMaxLeaf gives 0. SSSE3 needs no
// register state beyond SSE2's.
uint32_t CpuHasSsse3();

// 1 when AVX2 code may run: the processor has AVX2 (leaf 7, EBX bit 5) and AVX (leaf 1, ECX
// bit 28), and the operating system saves the XMM and YMM registers across task switches
// (leaf 1, ECX bit 27, OSXSAVE; then bits 1 and 2 of XCR0). Asks, in order and only as far as
// needed: CpuMaxLeaf, leaf 1, XCR0, leaf 7 (only when the highest leaf is at least 7).
uint32_t CpuHasAvx2();
// 1 when AVX-512 code of the foundation and the byte and word instructions may run: leaf 7,
// EBX bits 16 and 30, with AVX, OSXSAVE and XCR0 bits 1, 2 and 5-7 (the mask and ZMM
// registers saved too); asks as CpuHasAvx2 does.
uint32_t CpuHasAvx512();

// Stores the 64-bit time-stamp counter in *counter and returns its low 32 bits.
uint32_t ReadTimeStamp(uint64_t* counter);

// Rotations by count modulo 32.
uint32_t RotateLeft(uint32_t value, uint32_t count);
uint32_t RotateRight(uint32_t value, uint32_t count);

}  // namespace vorlandix
