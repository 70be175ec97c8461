// The processor queries: their chain on played processors (no CPUID, highest leaf 0, no
// extended leaves) through the instruction table, and their answers on the real processor.
#include "support/cpu/cpu_info.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/cpu/cpu_instructions.h"

namespace vorlandix {
namespace {

// A processor played by the test: what each instruction answers, and a log of what was asked
// (-1 for the ID-flag test, otherwise the leaf).
struct PlayedCpu {
  uint32_t hasCpuid = 1;
  CpuIdRegisters leaf0{};
  CpuIdRegisters leaf1{};
  CpuIdRegisters extBase{};
  CpuIdRegisters extFeatures{};
  CpuIdRegisters leaf7{};
  uint64_t xcr0 = 0;
  std::vector<int64_t> asked;
};

PlayedCpu* played = nullptr;

uint32_t PlayedIdFlag() {
  played->asked.push_back(-1);
  return played->hasCpuid;
}

CpuIdRegisters PlayedCpuid(uint32_t leaf) {
  played->asked.push_back(leaf);
  switch (leaf) {
    case 0:
      return played->leaf0;
    case 1:
      return played->leaf1;
    case 0x80000000u:
      return played->extBase;
    case 0x80000001u:
      return played->extFeatures;
    case 7:
      return played->leaf7;
    default:
      return {0xdeadbeef, 0xdeadbeef, 0xdeadbeef, 0xdeadbeef};
  }
}

// XGETBV is logged as -2.
uint64_t PlayedXgetbv() {
  played->asked.push_back(-2);
  return played->xcr0;
}

// "GenuineIntel" as the processor returns it: EBX "Genu", EDX "ineI", ECX "ntel".
constexpr CpuIdRegisters kIntelLeaf0 = {0x16, 0x756e6547, 0x6c65746e, 0x49656e69};

class PlayedCpuTest : public ::testing::Test {
 protected:
  PlayedCpu cpu_;
  CpuInstructions saved_{};

  void SetUp() override {
    played = &cpu_;
    saved_ = SetCpuInstructions({PlayedIdFlag, PlayedCpuid, PlayedXgetbv});
    cpu_.leaf0 = kIntelLeaf0;
    cpu_.leaf1 = {0x906ea, 0x1, 0x2, 0x178bfbff};
    cpu_.extBase = {0x80000008u, 0, 0, 0};
    cpu_.extFeatures = {0, 0, 0x121, 0x2c100800};
  }
  void TearDown() override {
    SetCpuInstructions(saved_);
    played = nullptr;
  }

  // The vendor buffer's address, learnt from a call that fills it with a marker vendor.
  const unsigned char* BufferHolding(const char* twelve) {
    CpuIdRegisters saved = cpu_.leaf0;
    cpu_.leaf0.eax = 1;
    std::memcpy(&cpu_.leaf0.ebx, twelve, 4);
    std::memcpy(&cpu_.leaf0.edx, twelve + 4, 4);
    std::memcpy(&cpu_.leaf0.ecx, twelve + 8, 4);
    const char* buffer = CpuVendorString();
    cpu_.leaf0 = saved;
    cpu_.asked.clear();
    return reinterpret_cast<const unsigned char*>(buffer);
  }
};

TEST_F(PlayedCpuTest, FullChainAsksInOrderAndReturnsTheRegisters) {
  EXPECT_EQ(CpuExtendedFeatureFlags(), 0x2c100800u);
  EXPECT_EQ(cpu_.asked, (std::vector<int64_t>{-1, 0, 0x80000000, 0x80000001}));

  cpu_.asked.clear();
  EXPECT_EQ(CpuFeatureFlags(), 0x178bfbffu);
  EXPECT_EQ(cpu_.asked, (std::vector<int64_t>{-1, 0, 1}));

  cpu_.asked.clear();
  EXPECT_EQ(CpuMaxLeaf(), 0x16u);
  EXPECT_EQ(CpuHasExtendedLeaves(), 1u);
  EXPECT_EQ(cpu_.asked, (std::vector<int64_t>{-1, 0, -1, 0, 0x80000000}))
      << "nothing is cached: every query asks again";
}

TEST_F(PlayedCpuTest, VendorBufferHoldsEbxEdxEcxAndAZeroWord) {
  const char* vendor = CpuVendorString();
  ASSERT_NE(vendor, nullptr);
  const unsigned char expected[16] = {'G', 'e', 'n', 'u', 'i', 'n', 'e', 'I',
                                      'n', 't', 'e', 'l', 0,   0,   0,   0};
  EXPECT_EQ(std::memcmp(vendor, expected, 16), 0);
  EXPECT_EQ(std::strlen(vendor), 12u);

  cpu_.leaf0.ebx = 0x68747541;  // "AuthenticAMD"
  cpu_.leaf0.edx = 0x69746e65;
  cpu_.leaf0.ecx = 0x444d4163;
  EXPECT_EQ(CpuMaxLeaf(), 0x16u);
  EXPECT_STREQ(vendor, "AuthenticAMD") << "every query reaching leaf 0 rewrites the buffer";
}

TEST_F(PlayedCpuTest, WithoutCpuidEverythingIsZeroAndTheBufferIsLeftAlone) {
  const unsigned char* buffer = BufferHolding("MarkerVendor");
  cpu_.hasCpuid = 0;

  EXPECT_EQ(CpuIdAvailable(), 0u);
  EXPECT_EQ(CpuMaxLeaf(), 0u);
  EXPECT_EQ(CpuFeatureFlags(), 0u);
  EXPECT_EQ(CpuVendorString(), nullptr);
  EXPECT_EQ(CpuHasExtendedLeaves(), 0u);
  EXPECT_EQ(CpuExtendedFeatureFlags(), 0u);
  for (int64_t asked : cpu_.asked) {
    EXPECT_EQ(asked, -1) << "CPUID executed on a processor without it";
  }
  EXPECT_EQ(std::memcmp(buffer, "MarkerVendor\0\0\0", 16), 0);
}

TEST_F(PlayedCpuTest, HighestLeafZeroFillsTheBufferButCountsAsNoCpuid) {
  const unsigned char* buffer = BufferHolding("MarkerVendor");
  cpu_.leaf0.eax = 0;

  EXPECT_EQ(CpuIdAvailable(), 1u);
  EXPECT_EQ(CpuMaxLeaf(), 0u);
  EXPECT_EQ(std::memcmp(buffer, "GenuineIntel\0\0\0", 16), 0) << "leaf 0 was still read";
  EXPECT_EQ(CpuVendorString(), nullptr);
  EXPECT_EQ(CpuHasExtendedLeaves(), 0u);
  EXPECT_EQ(CpuExtendedFeatureFlags(), 0u);

  cpu_.asked.clear();
  EXPECT_EQ(CpuFeatureFlags(), 0u);
  EXPECT_EQ(cpu_.asked, (std::vector<int64_t>{-1, 0})) << "leaf 1 must not be asked";
}

TEST_F(PlayedCpuTest, ExtendedLeavesNeedAtLeast80000001) {
  struct Case {
    uint32_t highest;
    uint32_t has;
  };
  for (Case c : {Case{0x80000000u, 0}, Case{0x7fffffffu, 0}, Case{0, 0}, Case{0x16, 0},
                 Case{0x80000001u, 1}, Case{0xffffffffu, 1}}) {
    cpu_.extBase.eax = c.highest;
    cpu_.asked.clear();
    EXPECT_EQ(CpuHasExtendedLeaves(), c.has) << std::hex << c.highest;
    EXPECT_EQ(CpuExtendedFeatureFlags(), c.has ? 0x2c100800u : 0u) << std::hex << c.highest;
    if (!c.has) {
      EXPECT_EQ(cpu_.asked.back(), 0x80000000) << "leaf 0x80000001 must not be asked";
    }
  }
}

// The family adds the extended family only where the base family is 15; the vendor is one of
// two texts or another.
TEST_F(PlayedCpuTest, FamilyAndVendorOfLeavesZeroAndOne) {
  struct Case {
    const char* vendor;
    uint32_t signature;
    CpuVendor expectedVendor;
    uint32_t family;
  };
  const Case cases[] = {
      {"GenuineIntel", 0x000906ea, CpuVendor::kIntel, 6},
      {"AuthenticAMD", 0x00a10f11, CpuVendor::kAmd, 0x19},
      {"AuthenticAMD", 0x00b40f40, CpuVendor::kAmd, 0x1a},
      {"AuthenticAMD", 0x00800f12, CpuVendor::kAmd, 0x17},
      {"GenuineIntel", 0x00000f29, CpuVendor::kIntel, 0xf},
      {"GenuineIntel", 0x00f00a00, CpuVendor::kIntel, 0xa},
      {"HygonGenuine", 0x00900f01, CpuVendor::kOther, 0x18},
      {"AuthenticAMX", 0x00a10f11, CpuVendor::kOther, 0x19},
  };
  for (const Case& c : cases) {
    std::memcpy(&cpu_.leaf0.ebx, c.vendor, 4);
    std::memcpy(&cpu_.leaf0.edx, c.vendor + 4, 4);
    std::memcpy(&cpu_.leaf0.ecx, c.vendor + 8, 4);
    cpu_.leaf1.eax = c.signature;
    const CpuKind kind = ProcessorKind();
    EXPECT_EQ(kind.vendor, c.expectedVendor) << c.vendor;
    EXPECT_EQ(kind.family, c.family) << std::hex << c.signature;
  }
  cpu_.hasCpuid = 0;
  EXPECT_EQ(ProcessorVendor(), CpuVendor::kOther);
  EXPECT_EQ(CpuFamily(), 0u);
}

// SSSE3 is one bit of leaf 1's ECX, asked only where leaf 1 exists.
TEST_F(PlayedCpuTest, Ssse3IsLeafOneEcxBitNine) {
  struct Case {
    uint32_t highest;
    uint32_t leaf1Ecx;
    uint32_t has;
    std::vector<int64_t> asked;
  };
  const Case cases[] = {
      {0x16, 1u << 9, 1, {-1, 0, 1}},
      {0x16, ~(1u << 9), 0, {-1, 0, 1}},
      {0, 1u << 9, 0, {-1, 0}},
  };
  for (const Case& c : cases) {
    cpu_.leaf0.eax = c.highest;
    cpu_.leaf1.ecx = c.leaf1Ecx;
    cpu_.asked.clear();
    EXPECT_EQ(CpuHasSsse3(), c.has) << c.leaf1Ecx;
    EXPECT_EQ(cpu_.asked, c.asked) << c.leaf1Ecx;
  }
}

// AVX2 needs all of: the processor's AVX2 and AVX bits, OSXSAVE, and an operating system that
// saves both XMM and YMM state. XGETBV is executed only where OSXSAVE says it exists, and leaf
// 7 only where the highest leaf reaches it.
TEST_F(PlayedCpuTest, Avx2NeedsProcessorAndOperatingSystem) {
  constexpr uint32_t kOsxsave = 1u << 27;
  constexpr uint32_t kAvx = 1u << 28;
  constexpr uint32_t kAvx2 = 1u << 5;
  struct Case {
    const char* what;
    uint32_t highest;
    uint32_t leaf1Ecx;
    uint64_t xcr0;
    uint32_t leaf7Ebx;
    uint32_t has;
    std::vector<int64_t> asked;
  };
  const Case cases[] = {
      {"everything", 0x16, kOsxsave | kAvx, 0x7, kAvx2, 1, {-1, 0, 1, -2, 7}},
      {"every leaf-7 bit but AVX2", 0x16, kOsxsave | kAvx, 0x7, ~kAvx2, 0, {-1, 0, 1, -2, 7}},
      {"no AVX", 0x16, kOsxsave, 0x7, kAvx2, 0, {-1, 0, 1}},
      {"no OSXSAVE", 0x16, kAvx, 0x7, kAvx2, 0, {-1, 0, 1}},
      {"YMM not saved", 0x16, kOsxsave | kAvx, 0x3, kAvx2, 0, {-1, 0, 1, -2}},
      {"XMM not saved", 0x16, kOsxsave | kAvx, 0x5, kAvx2, 0, {-1, 0, 1, -2}},
      {"highest leaf 6", 6, kOsxsave | kAvx, 0x7, kAvx2, 0, {-1, 0, 1, -2}},
      {"highest leaf 7", 7, kOsxsave | kAvx, 0x7, kAvx2, 1, {-1, 0, 1, -2, 7}},
      {"highest leaf 0", 0, kOsxsave | kAvx, 0x7, kAvx2, 0, {-1, 0}},
  };
  for (const Case& c : cases) {
    cpu_.leaf0.eax = c.highest;
    cpu_.leaf1.ecx = c.leaf1Ecx;
    cpu_.xcr0 = c.xcr0;
    cpu_.leaf7.ebx = c.leaf7Ebx;
    cpu_.asked.clear();
    EXPECT_EQ(CpuHasAvx2(), c.has) << c.what;
    EXPECT_EQ(cpu_.asked, c.asked) << c.what;
  }
}

// AVX-512 needs the foundation and the byte and word instructions, and the mask and ZMM states
// saved as well as XMM and YMM.
TEST_F(PlayedCpuTest, Avx512NeedsBothInstructionGroupsAndAllTheirStates) {
  constexpr uint32_t kFoundation = 1u << 16;
  constexpr uint32_t kBytesAndWords = 1u << 30;
  struct Case {
    uint64_t xcr0;
    uint32_t leaf7Ebx;
    uint32_t has;
  };
  cpu_.leaf1.ecx = (1u << 27) | (1u << 28);
  for (Case c :
       {Case{0xe7, kFoundation | kBytesAndWords, 1}, Case{0xe6, ~0u, 1}, Case{0xe7, kFoundation, 0},
        Case{0xe7, kBytesAndWords, 0}, Case{0x67, kFoundation | kBytesAndWords, 0},
        Case{0xa7, kFoundation | kBytesAndWords, 0}, Case{0xc7, kFoundation | kBytesAndWords, 0},
        Case{0xe3, kFoundation | kBytesAndWords, 0}}) {
    cpu_.xcr0 = c.xcr0;
    cpu_.leaf7.ebx = c.leaf7Ebx;
    EXPECT_EQ(CpuHasAvx512(), c.has) << std::hex << c.xcr0 << " " << c.leaf7Ebx;
  }
}

// The processor running the tests is a 64-bit x86 one (the 32-bit build runs on it under
// Wine), so it has CPUID, MMX, SSE2 (bit 26) and long mode (extended bit 29).
TEST(RealCpuTest, AnswersOfA64BitProcessor) {
  EXPECT_EQ(CpuIdAvailable(), 1u);
  EXPECT_GE(CpuMaxLeaf(), 1u);
  EXPECT_NE(CpuFeatureFlags() & kCpuFeatureMmx, 0u);
  EXPECT_NE(CpuFeatureFlags() & (1u << 26), 0u);
  EXPECT_EQ(CpuHasExtendedLeaves(), 1u);
  EXPECT_NE(CpuExtendedFeatureFlags() & (1u << 29), 0u);

  const char* vendor = CpuVendorString();
  ASSERT_NE(vendor, nullptr);
  ASSERT_EQ(std::strlen(vendor), 12u);
  for (int i = 0; i < 12; ++i) {
    EXPECT_TRUE(vendor[i] >= 0x20 && vendor[i] < 0x7f) << "vendor byte " << i;
  }
  EXPECT_EQ(std::memcmp(vendor + 12, "\0\0\0", 4), 0);
}

// The compiler's own run-time check (which reads the same bits) is an independent witness.
TEST(RealCpuTest, WideFeaturesAgreeWithTheCompilersCheck) {
  __builtin_cpu_init();
  EXPECT_EQ(CpuHasAvx2(), __builtin_cpu_supports("avx2") ? 1u : 0u);
  const bool avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
  EXPECT_EQ(CpuHasAvx512(), avx512 ? 1u : 0u);
  EXPECT_EQ((CpuFeatureFlags() & kCpuFeatureSse2) != 0, __builtin_cpu_supports("sse2") != 0);
}

TEST(RealCpuTest, TimeStampStoresAllSixtyFourBitsAndAdvances) {
  uint64_t first = 0;
  uint64_t second = 0;
  uint32_t low = ReadTimeStamp(&first);
  EXPECT_EQ(static_cast<uint32_t>(first), low);
  EXPECT_NE(first >> 32, 0u) << "a running machine's counter is far beyond 32 bits";
  for (volatile int i = 0; i < 10000; i = i + 1) {
  }
  low = ReadTimeStamp(&second);
  EXPECT_EQ(static_cast<uint32_t>(second), low);
  EXPECT_GT(second, first);
}

TEST(RotateTest, RotatesByCountModulo32) {
  struct Case {
    uint32_t value;
    uint32_t count;
    uint32_t left;
    uint32_t right;
  };
  const Case cases[] = {
      {0x80000001u, 1, 0x00000003u, 0xc0000000u},
      {0x00000003u, 1, 0x00000006u, 0x80000001u},
      {0x12345678u, 0, 0x12345678u, 0x12345678u},
      {0x12345678u, 32, 0x12345678u, 0x12345678u},
      {0x12345678u, 64, 0x12345678u, 0x12345678u},
      {0x80000001u, 33, 0x00000003u, 0xc0000000u},
      {0x12345678u, 4, 0x23456781u, 0x81234567u},
      {0x12345678u, 31, 0x091a2b3cu, 0x2468acf0u},
      {0x12345678u, 0xffffffffu, 0x091a2b3cu, 0x2468acf0u},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RotateLeft(c.value, c.count), c.left) << std::hex << c.value << " " << c.count;
    EXPECT_EQ(RotateRight(c.value, c.count), c.right) << std::hex << c.value << " " << c.count;
  }
}

}  // namespace
}  // namespace vorlandix
