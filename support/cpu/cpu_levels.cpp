/*
 * Detects the processor's widest instruction level and reads the cap an environment variable sets,
 * as two separate answers. Names and levels convert through one table indexed by the enum's value.
 * A refused value goes to a replaceable report function, which starts as the stderr one.
 */
#include "support/cpu/cpu_levels.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/cpu/cpu_info.h"

namespace vorlandix {
namespace {

// Entries must stay in CpuLevel order, because the index is cast to a level and back.
const char* const kNames[kCpuLevels] = {"plain", "mmx", "sse2", "ssse3", "avx2", "avx512"};

void WriteToStderr(const char* variable, const char* value) {
  std::fprintf(stderr, "vorlandix: warning: %s\n", RefusedLevelText(variable, value).c_str());
}

RefusedLevelReport report = WriteToStderr;

}  // namespace

const char kCpuLevelNames[] = "plain, mmx, sse2, ssse3, avx2, avx512";

const char* CpuLevelName(CpuLevel level) {
  return kNames[static_cast<int>(level)];
}

CpuLevel ProcessorCpuLevel() {
  const uint32_t features = CpuFeatureFlags();
  // The first missing feature ends the climb, so AVX2 without SSSE3 still gives kSse2.
  if ((features & kCpuFeatureMmx) == 0) {
    return CpuLevel::kPlain;
  }
  if ((features & kCpuFeatureSse2) == 0) {
    return CpuLevel::kMmx;
  }
  if (!CpuHasSsse3()) {
    return CpuLevel::kSse2;
  }
  if (!CpuHasAvx2()) {
    return CpuLevel::kSsse3;
  }
  return CpuHasAvx512() ? CpuLevel::kAvx512 : CpuLevel::kAvx2;
}

CpuLevel RequestedCpuLevel(const char* variable) {
  const char* value = std::getenv(variable);
  if (value == nullptr || *value == '\0') {
    // The widest level is neutral in LowerLevel: kAvx2 against kAvx512 stays kAvx2.
    return CpuLevel::kAvx512;
  }
  for (int level = 0; level < kCpuLevels; ++level) {
    // The match is exact and case-sensitive: "sse2" stops at index 2, kSse2, while "SSE2" is
    // refused.
    if (std::strcmp(value, kNames[level]) == 0) {
      return static_cast<CpuLevel>(level);
    }
  }
  report(variable, value);
  return CpuLevel::kPlain;
}

RefusedLevelReport SetRefusedLevelReport(RefusedLevelReport replacement) {
  RefusedLevelReport previous = report;
  report = replacement;
  return previous;
}

std::string RefusedLevelText(const char* variable, const char* value) {
  return std::string(variable) + "=\"" + value + "\" is none of " + kCpuLevelNames +
         "; the plain code runs";
}

}  // namespace vorlandix
