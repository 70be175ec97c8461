// The one list of levels and the one rule of the choosers' variables: the level a played
// processor is at, what a variable's value caps, how a refused value is reported; and the real
// processor's level beside the compiler's own check.
#include "support/cpu/cpu_levels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/cpu/cpu_info.h"
#include "support/cpu/cpu_instructions.h"

namespace vorlandix {

void PrintTo(CpuLevel level, std::ostream* os) {
  *os << CpuLevelName(level);
}

namespace {

// A processor played through the instruction table: leaf 1's EDX and ECX, XCR0 and leaf 7's
// EBX.
uint32_t playedEdx = 0;
uint32_t playedEcx = 0;
uint64_t playedXcr0 = 0;
uint32_t playedLeaf7 = 0;
uint32_t PlayedIdFlag() {
  return 1;
}
CpuIdRegisters PlayedCpuid(uint32_t leaf) {
  switch (leaf) {
    case 0:
      return {7, 0, 0, 0};
    case 1:
      return {0, 0, playedEcx, playedEdx};
    case 7:
      return {0, playedLeaf7, 0, 0};
    default:
      return {};
  }
}
uint64_t PlayedXgetbv() {
  return playedXcr0;
}

// Each level needs its own features and those of every level below it, with the register
// states saved where they are wide.
TEST(CpuLevelTest, ProcessorLevelFollowsTheFeatures) {
  constexpr uint32_t kSsse3 = 1u << 9;
  constexpr uint32_t kAvxAndOsxsave = (1u << 28) | (1u << 27);
  constexpr uint32_t kSse2 = kCpuFeatureMmx | kCpuFeatureSse2;
  constexpr uint32_t kAvx2 = 1u << 5;
  constexpr uint32_t kAvx512 = (1u << 16) | (1u << 30);
  struct Case {
    uint32_t edx;
    uint32_t ecx;
    uint64_t xcr0;
    uint32_t leaf7;
    CpuLevel level;
  };
  const Case cases[] = {
      {0, kSsse3 | kAvxAndOsxsave, 0xe6, kAvx2 | kAvx512, CpuLevel::kPlain},
      {kCpuFeatureSse2, kSsse3 | kAvxAndOsxsave, 0xe6, kAvx2 | kAvx512, CpuLevel::kPlain},
      {kCpuFeatureMmx, 0, 0, 0, CpuLevel::kMmx},
      {kSse2, 0, 0, 0, CpuLevel::kSse2},
      {kSse2, kAvxAndOsxsave, 6, kAvx2 | kAvx512, CpuLevel::kSse2},
      {kSse2, kSsse3, 0, 0, CpuLevel::kSsse3},
      {kSse2, kSsse3 | kAvxAndOsxsave, 2, kAvx2, CpuLevel::kSsse3},
      {kSse2, kSsse3 | kAvxAndOsxsave, 6, kAvx2, CpuLevel::kAvx2},
      {kSse2, kSsse3 | kAvxAndOsxsave, 6, kAvx2 | kAvx512, CpuLevel::kAvx2},
      {kSse2, kSsse3 | kAvxAndOsxsave, 0xe6, kAvx2 | kAvx512, CpuLevel::kAvx512},
      {kSse2, kSsse3 | kAvxAndOsxsave, 0xe6, kAvx512, CpuLevel::kSsse3},
  };
  const CpuInstructions saved = SetCpuInstructions({PlayedIdFlag, PlayedCpuid, PlayedXgetbv});
  for (const Case& c : cases) {
    playedEdx = c.edx;
    playedEcx = c.ecx;
    playedXcr0 = c.xcr0;
    playedLeaf7 = c.leaf7;
    EXPECT_EQ(ProcessorCpuLevel(), c.level)
        << std::hex << c.edx << " " << c.ecx << " " << c.xcr0 << " " << c.leaf7;
  }
  SetCpuInstructions(saved);
}

// The real processor's level by the compiler's check of the same features.
TEST(CpuLevelTest, RealProcessorAgreesWithTheCompilersCheck) {
  __builtin_cpu_init();
  const bool has[] = {__builtin_cpu_supports("mmx") != 0, __builtin_cpu_supports("sse2") != 0,
                      __builtin_cpu_supports("ssse3") != 0, __builtin_cpu_supports("avx2") != 0,
                      __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")};
  CpuLevel level = CpuLevel::kPlain;
  for (int i = 0; i < 5 && has[i]; ++i) {
    level = static_cast<CpuLevel>(i + 1);
  }
  EXPECT_EQ(ProcessorCpuLevel(), level);
}

std::vector<std::string> reports;
void Record(const char* variable, const char* value) {
  reports.push_back(std::string(variable) + "=" + value);
}

void Set(const char* variable, const char* value) {
#ifdef _WIN32
  _putenv_s(variable, value != nullptr ? value : "");
#else
  if (value != nullptr) {
    setenv(variable, value, 1);
  } else {
    unsetenv(variable);
  }
#endif
}

constexpr char kVariable[] = "VORLANDIX_LEVEL_TEST";

// Unset or empty caps nothing; each name caps at its level; anything else, case and spaces
// included, is reported once, with the variable and the value, and gives the plain level.
TEST(CpuLevelTest, VariableCapsByNameAndRefusesTheRest) {
  const RefusedLevelReport saved = SetRefusedLevelReport(Record);
  reports.clear();
  Set(kVariable, nullptr);
  EXPECT_EQ(RequestedCpuLevel(kVariable), CpuLevel::kAvx512);
  Set(kVariable, "");
  EXPECT_EQ(RequestedCpuLevel(kVariable), CpuLevel::kAvx512);
  for (int level = 0; level < kCpuLevels; ++level) {
    Set(kVariable, CpuLevelName(static_cast<CpuLevel>(level)));
    EXPECT_EQ(RequestedCpuLevel(kVariable), static_cast<CpuLevel>(level));
  }
  EXPECT_EQ(reports, std::vector<std::string>{});
  for (const char* value : {"bogus", "SSE2", "avx2 ", "ssse4", "avx"}) {
    Set(kVariable, value);
    EXPECT_EQ(RequestedCpuLevel(kVariable), CpuLevel::kPlain) << value;
  }
  EXPECT_EQ(reports,
            (std::vector<std::string>{"VORLANDIX_LEVEL_TEST=bogus", "VORLANDIX_LEVEL_TEST=SSE2",
                                      "VORLANDIX_LEVEL_TEST=avx2 ", "VORLANDIX_LEVEL_TEST=ssse4",
                                      "VORLANDIX_LEVEL_TEST=avx"}));
  Set(kVariable, nullptr);
  SetRefusedLevelReport(saved);
}

// The names in order, and the default report on stderr naming the value and every accepted
// one.
TEST(CpuLevelTest, DefaultReportNamesTheValueAndTheAcceptedOnes) {
  std::string names;
  for (int level = 0; level < kCpuLevels; ++level) {
    names += std::string(level == 0 ? "" : ", ") + CpuLevelName(static_cast<CpuLevel>(level));
  }
  EXPECT_EQ(names, "plain, mmx, sse2, ssse3, avx2, avx512");
  EXPECT_EQ(std::string(kCpuLevelNames), names);
  Set(kVariable, "ssse4");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RequestedCpuLevel(kVariable), CpuLevel::kPlain);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "vorlandix: warning: VORLANDIX_LEVEL_TEST=\"ssse4\" is none of plain, mmx, sse2, "
            "ssse3, avx2, avx512; the plain code runs\n");
  Set(kVariable, nullptr);
}

}  // namespace
}  // namespace vorlandix
