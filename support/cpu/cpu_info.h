#pragma once
// Processor queries for x86: the CPUID instruction, the highest standard leaf with the vendor
// text, the standard and extended feature flags, the time-stamp counter and two rotations.
//
// The queries call each other in a fixed chain and cache nothing, so every call asks the
// processor again:
//   CpuMaxLeaf -> CpuIdAvailable
//   CpuFeatureFlags, CpuVendorString, CpuHasExtendedLeaves -> CpuMaxLeaf
//   CpuExtendedFeatureFlags -> CpuHasExtendedLeaves
// A processor whose highest standard leaf is 0 is treated like one without CPUID.
//
// The only state is a 16-byte vendor buffer, zero at program start, which every query that
// reaches leaf 0 rewrites with EBX, EDX, ECX of that leaf and a zero word. No lock: concurrent
// queries write the same bytes.
#include <cstdint>

namespace vorlandix {

// Bit of CpuFeatureFlags that says the processor has MMX.
constexpr uint32_t kCpuFeatureMmx = 0x800000;

// 1 when the ID flag (bit 21) of EFLAGS can be flipped, that is when CPUID exists; else 0.
uint32_t CpuIdAvailable();
// EAX of leaf 0, and the vendor buffer filled from the same leaf; 0 without CPUID (buffer
// left as it was).
uint32_t CpuMaxLeaf();
// EDX of leaf 1; 0 when CpuMaxLeaf gives 0 (leaf 1 is then not asked).
uint32_t CpuFeatureFlags();
// The vendor buffer: 12 vendor characters and a terminating zero; null when CpuMaxLeaf gives 0.
const char* CpuVendorString();
// 1 when leaf 0x80000000 reports extended leaves up to at least 0x80000001, else 0.
uint32_t CpuHasExtendedLeaves();
// EDX of leaf 0x80000001; 0 when CpuHasExtendedLeaves gives 0.
uint32_t CpuExtendedFeatureFlags();

// Stores the 64-bit time-stamp counter in *counter and returns its low 32 bits.
uint32_t ReadTimeStamp(uint64_t* counter);

// Rotations by count modulo 32.
uint32_t RotateLeft(uint32_t value, uint32_t count);
uint32_t RotateRight(uint32_t value, uint32_t count);

}  // namespace vorlandix
