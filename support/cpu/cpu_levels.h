#pragma once
// The instruction levels that the vector code is written for, one list for every chooser of it
// (the blend routines, the interleaver), and the one rule by which an environment variable caps
// a chooser.
//
// A level includes the ones before it: a processor is at the widest level whose instructions,
// and those of every level below, it has, with the registers they need saved by its operating
// system. A chooser has code at some levels only; from a level without code for a routine it
// falls back to the next lower one that has some.
//
// A chooser's variable (VORLANDIX_BLEND, VORLANDIX_INTERLEAVE) caps its level: unset or empty,
// nothing is capped; a level's name, the chooser goes no wider than that level, so that a lower
// path can be forced for testing; any other value is refused: it is reported (see
// SetRefusedLevelReport) and the plain code runs, because a misspelt level would otherwise test
// another path than the one asked for without a word, and the plain code is the one every other
// is checked against.
#include <string>

namespace vorlandix {

// AVX-512 means its foundation with the byte and word instructions.
enum class CpuLevel : int { kPlain, kMmx, kSse2, kSsse3, kAvx2, kAvx512 };
constexpr int kCpuLevels = 6;

// "plain", "mmx", "sse2", "ssse3", "avx2", "avx512": the names a chooser's variable accepts.
const char* CpuLevelName(CpuLevel level);
// Every level's name in order, separated by ", ".
extern const char kCpuLevelNames[];

inline CpuLevel LowerLevel(CpuLevel a, CpuLevel b) {
  return static_cast<int>(a) < static_cast<int>(b) ? a : b;
}

// The widest level the processor and its operating system support, from the queries of
// cpu_info.h: MMX, SSE2 (leaf 1 EDX bits 23 and 26), SSSE3, AVX2, AVX-512.
CpuLevel ProcessorCpuLevel();

// The cap that `variable` sets: kAvx512 when it is unset or empty, the level it names, or, for
// any other value, kPlain after reporting the value.
CpuLevel RequestedCpuLevel(const char* variable);

// The report of a refused value: the variable and its value. The default writes
// "vorlandix: warning: " and RefusedLevelText to stderr; a program that has a voice of its own
// installs a report that speaks with it. Returns the report used so far.
using RefusedLevelReport = void (*)(const char* variable, const char* value);
RefusedLevelReport SetRefusedLevelReport(RefusedLevelReport report);

// What the default report says, without a program name: that the value names no level, the
// accepted values, and that the plain code runs.
std::string RefusedLevelText(const char* variable, const char* value);

}  // namespace vorlandix
