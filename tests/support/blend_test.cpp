// The blend routines against a per-component model on seeded random surfaces, the stated edge
// cases, empty rectangles, the table, the fills and the floating-point state after MMX code;
// every variant of every level the processor has, the same way; the choice among them.
// A failing random case names its seed; VORLANDIX_BLEND_SEED=<seed> replays just that one.
// VORLANDIX_BLEND=plain|mmx|sse2|avx2 runs the entry points with at most that level.
#include "support/blend/blend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "support/blend/blend_variants.h"
#include "support/cpu/cpu_info.h"
#include "support/cpu/cpu_instructions.h"
#include "support/cpu/cpu_levels.h"
#include "tests/support/blend_reference.h"

namespace vorlandix {
namespace {

using testing::BlendOp;
using testing::BlendRoutineInfo;
using testing::kBlendRoutines;
using testing::Key555;
using testing::Pixel555;
using testing::ReferenceBlit;

const BlendRoutineInfo& Routine(const std::string& name) {
  for (const BlendRoutineInfo& info : kBlendRoutines) {
    if (name == info.name) {
      return info;
    }
  }
  ADD_FAILURE() << "no routine " << name;
  return kBlendRoutines[0];
}

// Seeds cover every width 1..33, height 1..3 and stride sign pair twice, with fresh pixels,
// then every width 34..80 (rows of several vectors, blocks and tails of the wide variants)
// with every stride sign pair.
constexpr uint32_t kNarrowSeeds = 33 * 3 * 4 * 2;
constexpr uint32_t kWideWidths = 47;
constexpr uint32_t kSeeds = kNarrowSeeds + kWideWidths * 4;

// One random case: an arena of random bytes holding a destination and a source rectangle with
// gaps between rows and guard bytes around them, sometimes overlapping each other (never for
// the plain copy, whose rows must not overlap). The record is built against any copy of the
// arena.
class Scenario {
 public:
  Scenario(const BlendRoutineInfo& info, uint32_t seed) : rng_(seed) {
    const int bpp = info.bytesPerPixel;
    uint32_t signs = seed / 99 % 4;
    width_ = static_cast<int32_t>(1 + seed % 33);
    height_ = static_cast<int32_t>(1 + seed / 33 % 3);
    if (seed >= kNarrowSeeds) {
      const uint32_t wide = seed - kNarrowSeeds;
      signs = wide / kWideWidths % 4;
      width_ = static_cast<int32_t>(34 + wide % kWideWidths);
      height_ = static_cast<int32_t>(2 + signs % 2);
    }
    const int32_t stride = (width_ + static_cast<int32_t>(Next() % 3)) * bpp;
    const int32_t regionBytes = (height_ - 1) * stride + width_ * bpp;
    dstStride_ = signs & 1 ? -stride : stride;
    srcStride_ = signs & 2 ? -stride : stride;

    const bool plainCopy = info.op == BlendOp::kCopy && !info.keyed;
    const int32_t guard = 32;
    int32_t dstRegion = guard;
    int32_t srcRegion = dstRegion + regionBytes + guard;
    if (!plainCopy && Next() % 4 == 0) {
      srcStride_ = dstStride_;
      shift_ = static_cast<int32_t>(Next() % 9) - 3;  // -3 to 5 pixels
      dstRegion = guard + 3 * bpp;
      srcRegion = dstRegion + shift_ * bpp;
    }
    arena_.resize(static_cast<size_t>(std::max(dstRegion, srcRegion) + regionBytes + guard));
    for (unsigned char& b : arena_) {
      b = static_cast<unsigned char>(Next());
    }
    dstFirst_ = dstRegion + (dstStride_ < 0 ? (height_ - 1) * stride : 0);
    srcFirst_ = srcRegion + (srcStride_ < 0 ? (height_ - 1) * stride : 0);

    const uint32_t alphas[] = {0, 1, 7, 8, 128, 255, 256, Next() % 257};
    alpha_ = alphas[Next() % 8];
    colorKey_ = Next();
    PlantKeys(info);
  }

  BlitParams ParamsFor(std::vector<unsigned char>& arena) const {
    return {arena.data() + dstFirst_,
            arena.data() + srcFirst_,
            dstStride_,
            srcStride_,
            width_,
            height_,
            colorKey_,
            alpha_};
  }
  std::vector<unsigned char> arena_;
  int32_t shift_ = 0;
  int32_t width_, height_;

 private:
  // Source pixels equal to the key, in one of four patterns so that whole runs of keyed and
  // unkeyed pixels occur as well as scattered ones: none, all, a quarter at random, or runs
  // of 1 to 40 pixels. Scattered among them are pixels that only nearly match: the 16-bit key
  // with the top bit set, the 32-bit key with another top byte.
  void PlantKeys(const BlendRoutineInfo& info) {
    const int bpp = info.bytesPerPixel;
    const uint32_t key = bpp == 2 ? Key555(colorKey_) : colorKey_;
    const uint32_t nearKey = bpp == 2 ? key | 0x8000 : key ^ ((1 + Next() % 255) << 24);
    const uint32_t pattern = Next() % 4;
    bool inRun = false;
    int32_t runLeft = 0;
    for (int32_t row = 0; row < height_; ++row) {
      for (int32_t i = 0; i < width_; ++i) {
        if (runLeft-- <= 0) {
          inRun = !inRun;
          runLeft = static_cast<int32_t>(Next() % 40);
        }
        const uint32_t pick = Next() % 8;
        const bool keyed = pattern == 1 || (pattern == 2 && pick < 2) || (pattern == 3 && inRun);
        if (keyed || pick == 7) {
          const uint32_t v = keyed ? key : nearKey;
          std::memcpy(&arena_[static_cast<size_t>(srcFirst_ + row * srcStride_ + i * bpp)], &v,
                      static_cast<size_t>(bpp));
        }
      }
    }
  }

  uint32_t Next() { return static_cast<uint32_t>(rng_()); }

  std::mt19937 rng_;
  int32_t dstStride_, srcStride_;
  int32_t dstFirst_ = 0, srcFirst_ = 0;
  uint32_t alpha_ = 0, colorKey_ = 0;
};

std::string CompareRecords(const BlitParams& a, const BlitParams& b) {
  std::string diff;
  if (a.dstStride != b.dstStride || a.srcStride != b.srcStride)
    diff += " strides";
  if (a.width != b.width)
    diff += " width " + std::to_string(a.width) + "/" + std::to_string(b.width);
  if (a.height != b.height)
    diff += " height";
  if (a.colorKey != b.colorKey || a.alpha != b.alpha)
    diff += " key/alpha";
  return diff;
}

}  // namespace
namespace testing {
void PrintTo(const BlendRoutineInfo& info, std::ostream* os) {
  *os << info.name;
}
}  // namespace testing
namespace {

// Runs `routine` (the entry point of info or one of its variants) on every seed against the
// model of info: the same bytes of the whole arena and the same record afterwards.
void MatchesTheModel(const BlendRoutineInfo& info, BlitRoutine routine) {
  uint32_t first = 0;
  uint32_t last = kSeeds;
  if (const char* replay = std::getenv("VORLANDIX_BLEND_SEED")) {
    first = static_cast<uint32_t>(std::strtoul(replay, nullptr, 10));
    last = first + 1;
  }
  int failures = 0;
  for (uint32_t seed = first; seed < last && failures < 5; ++seed) {
    Scenario scenario(info, seed);
    std::vector<unsigned char> actual = scenario.arena_;
    std::vector<unsigned char> expected = scenario.arena_;
    BlitParams record = scenario.ParamsFor(actual);
    BlitParams model = scenario.ParamsFor(expected);
    routine(&record);
    ReferenceBlit(info, &model);

    const std::string what = "seed " + std::to_string(seed) + " (" +
                             std::to_string(scenario.width_) + "x" +
                             std::to_string(scenario.height_) + ", overlap shift " +
                             std::to_string(scenario.shift_) + ")";
    if (actual != expected) {
      size_t at = 0;
      while (actual[at] == expected[at])
        ++at;
      ADD_FAILURE() << what << ": first wrong byte at arena offset " << at << ": got "
                    << int{actual[at]} << ", want " << int{expected[at]};
      ++failures;
    }
    const std::string recordDiff = CompareRecords(record, model);
    if (!recordDiff.empty() || record.dst != scenario.ParamsFor(actual).dst ||
        record.src != scenario.ParamsFor(actual).src) {
      ADD_FAILURE() << what << ": record differs:" << recordDiff;
      ++failures;
    }
  }
}

// Both shapes are empty; the MMX routines must not run off through memory either, though
// their record still receives width * 4.
void EmptyRectangleTouchesNoPixel(const BlendRoutineInfo& info, BlitRoutine routine) {
  for (auto [width, height] : {std::pair{0, 2}, std::pair{3, 0}}) {
    std::vector<unsigned char> dst(64, 0x5a);
    std::vector<unsigned char> src(64, 0xa5);
    BlitParams p{dst.data(), src.data(), 16, 16, width, height, 0, 128};
    routine(&p);
    EXPECT_EQ(dst, std::vector<unsigned char>(64, 0x5a)) << width << "x" << height;
    EXPECT_EQ(p.width, info.mmx ? width * 4 : width);
    EXPECT_EQ(p.height, height);
  }
}

// Left without EMMS, MMX state makes the next x87 load overflow the register stack and the
// arithmetic below yield NaN instead of its value.
void LeavesFloatingPointUsable(BlitRoutine routine) {
  uint32_t dst[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  const uint32_t src[8] = {0x01020304, 2, 3, 4, 5, 6, 7, 8};
  BlitParams p{dst, src, 16, 16, 4, 2, 2, 100};
  routine(&p);
  volatile long double a = 1.5L;
  volatile long double b = 2.25L;
  volatile long double c = 0.125L;
  const long double result = a * b + c * a - b / c;
  EXPECT_EQ(result, -14.4375L);
  volatile double e = 3.0;
  EXPECT_EQ(e * e, 9.0);
}

class BlendRoutineTest : public ::testing::TestWithParam<BlendRoutineInfo> {};

// The entry points, with the variants the switch and the processor allow.
TEST_P(BlendRoutineTest, MatchesTheModelOnSeededRandomSurfaces) {
  MatchesTheModel(GetParam(), GetParam().routine);
}

TEST_P(BlendRoutineTest, EmptyRectangleTouchesNoPixel) {
  EmptyRectangleTouchesNoPixel(GetParam(), GetParam().routine);
}

std::string RoutineName(const ::testing::TestParamInfo<BlendRoutineInfo>& p) {
  return p.param.name;
}
INSTANTIATE_TEST_SUITE_P(All, BlendRoutineTest, ::testing::ValuesIn(kBlendRoutines), RoutineName);

using blend::Level;

}  // namespace

void PrintTo(CpuLevel level, std::ostream* os) {
  *os << CpuLevelName(level);
}

namespace {

std::string LevelName(const ::testing::TestParamInfo<Level>& p) {
  return CpuLevelName(p.param);
}

class BlendVariantTest : public ::testing::TestWithParam<Level> {};

// Every variant that the level offers, on every seed, against the model of its routine; a
// level the processor lacks is skipped.
TEST_P(BlendVariantTest, MatchesTheModelOnSeededRandomSurfaces) {
  const Level level = GetParam();
  if (static_cast<int>(level) > static_cast<int>(ProcessorCpuLevel())) {
    GTEST_SKIP() << "the processor lacks " << CpuLevelName(level);
  }
  int offered = 0;
  for (int slot = 0; slot < blend::kSlots; ++slot) {
    const BlitRoutine variant = blend::VariantAt(level, static_cast<blend::Slot>(slot));
    if (variant == nullptr) {
      continue;
    }
    ++offered;
    const BlendRoutineInfo& info = kBlendRoutines[slot];
    SCOPED_TRACE(info.name);
    MatchesTheModel(info, variant);
    EmptyRectangleTouchesNoPixel(info, variant);
    if (info.mmx) {
      LeavesFloatingPointUsable(variant);
    }
  }
  EXPECT_GT(offered, 0) << "a level without variants";
}

INSTANTIATE_TEST_SUITE_P(Levels, BlendVariantTest,
                         ::testing::Values(Level::kPlain, Level::kMmx, Level::kSse2, Level::kAvx2,
                                           Level::kAvx512),
                         LevelName);

// The level a variant comes from, -1 for none.
int LevelOf(BlitRoutine variant, blend::Slot slot) {
  for (int level = 0; level < blend::kLevels; ++level) {
    if (variant != nullptr && blend::VariantAt(static_cast<Level>(level), slot) == variant) {
      return level;
    }
  }
  return -1;
}

// The rows of one rectangle are those of the other shifted by whole rows, without gaps: no
// row overlaps its own source row, but each must read what the rows before it wrote, as the
// row-by-row walk of the model does. Every level's copies and keyed copies.
TEST(BlendCopyTest, RectanglesShiftedByWholeRows) {
  const int processor = static_cast<int>(ProcessorCpuLevel());
  for (const blend::Slot slot :
       {blend::kCopy16, blend::kCopyKeyed16, blend::kCopy32, blend::kCopyKeyed32}) {
    const BlendRoutineInfo& info = kBlendRoutines[slot];
    for (int level = 0; level <= processor; ++level) {
      for (const int32_t shift : {1, -1}) {
        const int32_t width = 40;
        const int32_t stride = width * info.bytesPerPixel;
        std::vector<unsigned char> actual(static_cast<size_t>(stride * 6));
        std::mt19937 rng(static_cast<uint32_t>(level * 4 + shift + 2));
        for (unsigned char& b : actual) {
          b = static_cast<unsigned char>(rng());
        }
        std::vector<unsigned char> expected = actual;
        const auto record = [&](std::vector<unsigned char>& arena) {
          return BlitParams{arena.data() + stride + shift * stride,
                            arena.data() + stride,
                            stride,
                            stride,
                            width,
                            4,
                            0x00ff00ff,
                            0};
        };
        BlitParams p = record(actual);
        BlitParams model = record(expected);
        blend::VariantUpTo(static_cast<Level>(level), slot)(&p);
        ReferenceBlit(info, &model);
        EXPECT_EQ(actual, expected)
            << info.name << " up to " << CpuLevelName(static_cast<Level>(level)) << ", shift "
            << shift;
      }
    }
  }
}

// Up to a cap, a routine gets the variant of the widest level at or below the cap that has
// one; the plain routines all have a plain one; the MMX row has none below MMX and gets its
// MMX code instead.
TEST(BlendChoiceTest, WidestVariantUpToTheCap) {
  const int mmx = static_cast<int>(Level::kMmx);
  for (int slot = 0; slot < blend::kSlots; ++slot) {
    const blend::Slot s = static_cast<blend::Slot>(slot);
    const bool mmxRow = kBlendRoutines[slot].mmx;
    EXPECT_EQ(blend::VariantAt(Level::kPlain, s) == nullptr, mmxRow) << kBlendRoutines[slot].name;
    for (int cap = 0; cap < blend::kLevels; ++cap) {
      const Level capLevel = static_cast<Level>(cap);
      const int from = LevelOf(blend::VariantUpTo(capLevel, s), s);
      SCOPED_TRACE(std::string(kBlendRoutines[slot].name) + " up to " + CpuLevelName(capLevel));
      ASSERT_GE(from, 0);
      EXPECT_EQ(static_cast<int>(blend::LevelUpTo(capLevel, s)), from);
      EXPECT_LE(from, mmxRow && cap < mmx ? mmx : cap);
      for (int between = from + 1; between <= cap; ++between) {
        EXPECT_EQ(blend::VariantAt(static_cast<Level>(between), s), nullptr)
            << CpuLevelName(static_cast<Level>(between)) << " has a wider one";
      }
    }
  }
}

// The level a routine should run at under a cap on this processor: no wider than the cap, the
// processor or what the routine prefers on this kind of processor, falling back to a level
// that has a variant.
Level ExpectedLevel(Level cap, blend::Slot slot) {
  const Level allowed = LowerLevel(cap, ProcessorCpuLevel());
  return blend::LevelUpTo(LowerLevel(allowed, blend::PreferredLevel(slot, ProcessorKind())), slot);
}

// Forcing each level makes every entry point call that level's choice; no level beyond the
// processor's is ever chosen. The choice the switch asks for is put back afterwards.
TEST(BlendChoiceTest, ForcedLevelsReachEveryEntryPoint) {
  const Level processor = ProcessorCpuLevel();
  for (int cap = 0; cap < blend::kLevels; ++cap) {
    const Level capLevel = static_cast<Level>(cap);
    EXPECT_EQ(blend::SelectBlendLevel(capLevel), LowerLevel(capLevel, processor));
    for (int slot = 0; slot < blend::kSlots; ++slot) {
      const blend::Slot s = static_cast<blend::Slot>(slot);
      const Level expected = ExpectedLevel(capLevel, s);
      EXPECT_EQ(blend::ChosenLevel(s), expected)
          << kBlendRoutines[slot].name << " forced to " << CpuLevelName(capLevel);
      EXPECT_EQ(blend::ActiveVariant(s), blend::VariantAt(expected, s))
          << kBlendRoutines[slot].name << " forced to " << CpuLevelName(capLevel);
      EXPECT_LE(static_cast<int>(expected), std::max(cap, static_cast<int>(Level::kMmx)));
    }
  }
  blend::SelectBlendLevel(blend::RequestedLevel());
}

// ctest runs this program with the switch unset and set to each lower level.
TEST(BlendChoiceTest, SwitchCapsTheEntryPoints) {
  Level requested = Level::kAvx512;
  const char* name = std::getenv("VORLANDIX_BLEND");
  for (int level = 0; name != nullptr && level < blend::kLevels; ++level) {
    if (std::string(name) == CpuLevelName(static_cast<Level>(level))) {
      requested = static_cast<Level>(level);
    }
  }
  EXPECT_EQ(blend::RequestedLevel(), requested);
  for (int slot = 0; slot < blend::kSlots; ++slot) {
    const blend::Slot s = static_cast<blend::Slot>(slot);
    EXPECT_EQ(blend::ChosenLevel(s), ExpectedLevel(requested, s)) << kBlendRoutines[slot].name;
    EXPECT_EQ(blend::ActiveVariant(s), blend::VariantAt(ExpectedLevel(requested, s), s))
        << kBlendRoutines[slot].name;
  }
}

// Sets the switch for this process; null removes it.
void SetSwitch(const char* value) {
#ifdef _WIN32
  _putenv_s("VORLANDIX_BLEND", value != nullptr ? value : "");
#else
  if (value != nullptr) {
    setenv("VORLANDIX_BLEND", value, 1);
  } else {
    unsetenv("VORLANDIX_BLEND");
  }
#endif
}

// A value that names no level is refused on stderr with a message that names it and the
// accepted values and says that the plain code runs; the entry points then run the plain
// routines, not the widest. Accepted values and an empty one say nothing.
TEST(BlendChoiceTest, UnknownSwitchValueIsRefused) {
  const char* before = std::getenv("VORLANDIX_BLEND");
  const std::string saved = before != nullptr ? before : "";
  for (const char* value : {"avx3", "SSE2", "avx2 ", "widest"}) {
    SetSwitch(value);
    ::testing::internal::CaptureStderr();
    const Level level = blend::RequestedLevel();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(level, Level::kPlain) << value;
    EXPECT_EQ(said, "vorlandix: warning: VORLANDIX_BLEND=\"" + std::string(value) +
                        "\" is none of plain, mmx, sse2, ssse3, avx2, avx512; the plain code "
                        "runs\n");
    ::testing::internal::CaptureStderr();
    blend::SelectBlendLevel(blend::RequestedLevel());
    ::testing::internal::GetCapturedStderr();
    for (int slot = 0; slot < blend::kSlots; ++slot) {
      const blend::Slot s = static_cast<blend::Slot>(slot);
      EXPECT_EQ(blend::ActiveVariant(s), blend::VariantUpTo(Level::kPlain, s))
          << kBlendRoutines[slot].name << " with " << value;
    }
  }
  const struct {
    const char* value;
    Level level;
  } accepted[] = {{"plain", Level::kPlain},
                  {"sse2", Level::kSse2},
                  {"ssse3", Level::kSsse3},
                  {"avx512", Level::kAvx512},
                  {"", Level::kAvx512}};
  for (const auto& a : accepted) {
    SetSwitch(a.value);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(blend::RequestedLevel(), a.level) << a.value;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << a.value;
  }
  SetSwitch(before != nullptr ? saved.c_str() : nullptr);
  blend::SelectBlendLevel(blend::RequestedLevel());
}

// A processor played through the instruction table: its vendor, family and the features of
// every level up to AVX-512.
struct PlayedProcessor {
  CpuIdRegisters leaf0;
  uint32_t signature;  // leaf 1 EAX
};
PlayedProcessor played{};
uint32_t PlayedIdFlag() {
  return 1;
}
CpuIdRegisters PlayedCpuid(uint32_t leaf) {
  constexpr uint32_t kSsse3AvxAndOsxsave = (1u << 9) | (1u << 27) | (1u << 28);
  constexpr uint32_t kAvx2AndAvx512 = (1u << 5) | (1u << 16) | (1u << 30);
  switch (leaf) {
    case 0:
      return played.leaf0;
    case 1:
      return {played.signature, 0, kSsse3AvxAndOsxsave, kCpuFeatureMmx | kCpuFeatureSse2};
    case 7:
      return {0, kAvx2AndAvx512, 0, 0};
    default:
      return {};
  }
}
uint64_t PlayedXgetbv() {
  return 0xe6;
}

// The choice follows the table of preferences of the kind of processor it runs on: on AMD's
// family 0x19 with AVX-512, 16-bit subtract runs its AVX2 variant; on Intel's family 6 with
// AVX-512 it runs its widest. Nothing is run: the choice only names variants.
TEST(BlendChoiceTest, EachRoutineRunsAtItsPreferredLevel) {
  constexpr CpuIdRegisters kAmd = {0x10, 0x68747541, 0x444d4163, 0x69746e65};    // AuthenticAMD
  constexpr CpuIdRegisters kIntel = {0x16, 0x756e6547, 0x6c65746e, 0x49656e69};  // GenuineIntel
  struct Case {
    const char* what;
    PlayedProcessor processor;
    CpuVendor vendor;
    uint32_t family;
  };
  const Case cases[] = {
      {"AMD family 0x19", {kAmd, 0x00a10f11}, CpuVendor::kAmd, 0x19},
      {"Intel family 6", {kIntel, 0x000806f8}, CpuVendor::kIntel, 6},
  };
  const CpuInstructions saved = SetCpuInstructions({PlayedIdFlag, PlayedCpuid, PlayedXgetbv});
  for (const Case& c : cases) {
    played = c.processor;
    const CpuKind kind = ProcessorKind();
    EXPECT_EQ(kind.vendor, c.vendor) << c.what;
    EXPECT_EQ(kind.family, c.family) << c.what;
    EXPECT_EQ(blend::SelectBlendLevel(Level::kAvx512), Level::kAvx512) << c.what;
    for (int slot = 0; slot < blend::kSlots; ++slot) {
      const blend::Slot s = static_cast<blend::Slot>(slot);
      const Level expected = blend::LevelUpTo(blend::PreferredLevel(s, kind), s);
      EXPECT_EQ(blend::ChosenLevel(s), expected) << c.what << " " << kBlendRoutines[slot].name;
      EXPECT_EQ(blend::ActiveVariant(s), blend::VariantAt(expected, s))
          << c.what << " " << kBlendRoutines[slot].name;
    }
  }
  EXPECT_EQ(blend::PreferredLevel(blend::kSub16, {CpuVendor::kAmd, 0x19}), Level::kAvx2);
  EXPECT_EQ(blend::PreferredLevel(blend::kSub16, {CpuVendor::kIntel, 6}), Level::kAvx512);
  SetCpuInstructions(saved);
  blend::SelectBlendLevel(blend::RequestedLevel());
}

// One pixel through a routine, with its result worked out by hand; the model must agree too.
struct EdgeCase {
  const char* what;
  const char* routine;
  uint32_t d;
  uint32_t s;
  uint32_t colorKey;
  uint32_t alpha;
  uint32_t expected;
};

const uint32_t kTop16 = 0x8000;
const EdgeCase kEdgeCases[] = {
    {"sub16_10_10_10_minus_3_10_11", "Blit16Sub", Pixel555(10, 10, 10, 1), Pixel555(3, 10, 11, 1),
     0, 0, Pixel555(6, 0, 0)},
    {"sub16_keyed_same_rule", "Blit16SubKeyed", Pixel555(10, 10, 10, 1), Pixel555(3, 10, 11), 0, 0,
     Pixel555(6, 0, 0)},
    {"sub16_d_is_s_plus_one_gives_0", "Blit16Sub", Pixel555(31, 1, 0), Pixel555(30, 0, 0), 0, 0, 0},
    {"sub32_plain_10_minus_3_is_6", "Blit32Sub", 0x0a0a0a0a, 0x03030303, 0, 0, 0x06060606},
    {"sub32_mmx_10_minus_3_is_7", "Blit32SubMmx", 0x0a0a0a0a, 0x03030303, 0, 0, 0x07070707},
    {"sub32_mmx_keyed_saturates_at_0", "Blit32SubKeyedMmx", 0x0a0a0a0a, 0x030b0a0b, 1, 0,
     0x07000000},
    {"add16_red_20_plus_20_is_31", "Blit16Add", Pixel555(20, 3, 0), Pixel555(20, 4, 31), 0, 0,
     Pixel555(31, 7, 31)},
    {"add16_both_top_bits_clear_the_top", "Blit16Add", Pixel555(1, 1, 1, 1), Pixel555(1, 1, 1, 1),
     0, 0, Pixel555(2, 2, 2)},
    {"add16_one_top_bit_stays", "Blit16AddKeyed", kTop16, 0, 0x00ffffff, 0, kTop16},
    {"add32_all_bytes_saturate", "Blit32Add", 0xf0f0f0f0, 0x20202020, 0, 0, 0xffffffff},
    {"add32_keyed_all_bytes_saturate", "Blit32AddKeyed", 0xf0f0f0f0, 0x20202020, 0, 0, 0xffffffff},
    {"add32_mmx_all_bytes_saturate", "Blit32AddMmx", 0xf0f0f0f0, 0x20202020, 0, 0, 0xffffffff},
    {"add32_mmx_keyed_all_bytes_saturate", "Blit32AddKeyedMmx", 0xf0f0f0f0, 0x20202020, 0, 0,
     0xffffffff},
    {"alpha32_plain_256_is_source_without_top", "Blit32Alpha", 0x11223344, 0xaabbccdd, 0, 256,
     0x00bbccdd},
    {"alpha32_plain_0_is_destination_without_top", "Blit32Alpha", 0x11223344, 0xaabbccdd, 0, 0,
     0x00223344},
    {"alpha32_plain_128", "Blit32AlphaKeyed", 0x00000000, 0xffffffff, 0, 128, 0x007f7f7f},
    {"alpha32_mmx_0_gives_0", "Blit32AlphaMmx", 0x11223344, 0xaabbccdd, 0, 0, 0},
    {"alpha32_mmx_256_gives_s_minus_d", "Blit32AlphaMmx", 0x10203040, 0x30201000, 0, 256,
     0x2000e0c0},
    {"alpha32_mmx_128_blends_the_top_byte", "Blit32AlphaKeyedMmx", 0x00000000, 0xffffffff, 0, 128,
     0x7f7f7f7f},
    {"alpha32_mmx_1", "Blit32AlphaMmx", 0x00ff0080, 0xff00ff80, 0, 1, 0x00fe0080},
    {"alpha16_7_uses_0", "Blit16Alpha", Pixel555(3, 17, 29, 1), Pixel555(31, 0, 12), 0, 7,
     Pixel555(3, 17, 29, 1)},
    {"alpha16_256_is_source", "Blit16Alpha", Pixel555(3, 17, 29, 1), Pixel555(31, 0, 12), 0, 256,
     Pixel555(31, 0, 12)},
    {"alpha16_128_blends_top_bit", "Blit16AlphaKeyed", Pixel555(0, 0, 0, 1), Pixel555(31, 31, 31),
     0, 128, Pixel555(15, 15, 15)},
    {"key16_ff00ff_skips_7c1f", "Blit16CopyKeyed", 0x1234, 0x7c1f, 0x00ff00ff, 0, 0x1234},
    {"key16_ignores_bits_24_to_31", "Blit16CopyKeyed", 0x1234, 0x7c1f, 0xabff00ff, 0, 0x1234},
    {"key16_keeps_low_bits_of_key_out", "Blit16AddKeyed", 0x1234, 0x7c1f, 0x00f807f8, 0, 0x1234},
    {"key16_top_bit_set_never_matches", "Blit16CopyKeyed", 0x1234, 0xfc1f, 0x00ff00ff, 0, 0xfc1f},
    {"key16_other_colour_is_copied", "Blit16CopyKeyed", 0x1234, 0x7c1e, 0x00ff00ff, 0, 0x7c1e},
    {"key32_compares_the_top_byte", "Blit32CopyKeyed", 0x12345678, 0xffff00ff, 0x00ff00ff, 0,
     0xffff00ff},
    {"key32_skips_equal_pixel", "Blit32CopyKeyed", 0x12345678, 0x00ff00ff, 0x00ff00ff, 0,
     0x12345678},
    {"key32_mmx_compares_the_top_byte", "Blit32SubKeyedMmx", 0x12345678, 0xffff00ff, 0x00ff00ff, 0,
     0x00005600},
    {"key32_mmx_skips_equal_pixel", "Blit32AlphaKeyedMmx", 0x12345678, 0x00ff00ff, 0x00ff00ff, 0,
     0x12345678},
};

void PrintTo(const EdgeCase& c, std::ostream* os) {
  *os << c.what;
}

class BlendEdgeTest : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(BlendEdgeTest, GivesTheWorkedResult) {
  const EdgeCase& c = GetParam();
  const BlendRoutineInfo& info = Routine(c.routine);
  const size_t bpp = static_cast<size_t>(info.bytesPerPixel);
  unsigned char dst[4] = {};
  unsigned char src[4] = {};
  std::memcpy(dst, &c.d, bpp);
  std::memcpy(src, &c.s, bpp);
  BlitParams p{dst, src, 4, 4, 1, 1, c.colorKey, c.alpha};
  info.routine(&p);
  uint32_t got = 0;
  std::memcpy(&got, dst, bpp);
  EXPECT_EQ(got, c.expected) << std::hex << "got 0x" << got << ", want 0x" << c.expected;

  const uint32_t model = testing::ReferenceSkips(info, c.s, c.colorKey)
                             ? c.d
                             : testing::ReferencePixel(info, c.d, c.s, c.alpha);
  EXPECT_EQ(model, c.expected) << "the test model disagrees";
}

INSTANTIATE_TEST_SUITE_P(Worked, BlendEdgeTest, ::testing::ValuesIn(kEdgeCases),
                         [](const ::testing::TestParamInfo<EdgeCase>& p) {
                           return std::string(p.param.what);
                         });

TEST(BlendMmxTest, LeavesFloatingPointUsable) {
  for (const BlendRoutineInfo& info : kBlendRoutines) {
    if (info.mmx) {
      SCOPED_TRACE(info.name);
      LeavesFloatingPointUsable(info.routine);
    }
  }
}

TEST(BlendTableTest, RowsHoldTheRoutinesByDepthCapabilityAndOperation) {
  const BlitRoutine rows16[8] = {Blit16Copy, Blit16CopyKeyed, Blit16Alpha, Blit16AlphaKeyed,
                                 Blit16Add,  Blit16AddKeyed,  Blit16Sub,   Blit16SubKeyed};
  const BlitRoutine row32[8] = {Blit32Copy, Blit32CopyKeyed, Blit32Alpha, Blit32AlphaKeyed,
                                Blit32Add,  Blit32AddKeyed,  Blit32Sub,   Blit32SubKeyed};
  const BlitRoutine rowMmx[8] = {Blit32Copy,          Blit32CopyKeyed,  Blit32AlphaMmx,
                                 Blit32AlphaKeyedMmx, Blit32AddMmx,     Blit32AddKeyedMmx,
                                 Blit32SubMmx,        Blit32SubKeyedMmx};
  const BlitRoutine* expected[4] = {rows16, rows16, row32, rowMmx};
  static_assert(sizeof BlendTable == 32 * sizeof(BlitRoutine), "4 rows of 8, nothing else");
  const BlitRoutine* flat = &BlendTable[0][0];
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 8; ++col) {
      EXPECT_EQ(flat[row * 8 + col], expected[row][col]) << "row " << row << " column " << col;
    }
  }
}

struct FillCase {
  uint32_t byteCount;
  uint32_t words;
};

TEST(FillTest, StoresWholeWordsOnlyAndReturnsTheValue) {
  for (FillCase c : {FillCase{0, 0}, FillCase{1, 0}, FillCase{3, 0}, FillCase{4, 1}, FillCase{7, 1},
                     FillCase{8, 2}, FillCase{13, 3}}) {
    unsigned char buffer[20];
    std::memset(buffer, 0xee, sizeof buffer);
    EXPECT_EQ(Fill32(buffer + 1, 0x89abcdef, c.byteCount), 0x89abcdefu);
    for (uint32_t i = 0; i < 20; ++i) {
      const bool written = i >= 1 && i < 1 + 4 * c.words;
      const unsigned char want = written ? "\xef\xcd\xab\x89"[(i - 1) % 4] : 0xee;
      EXPECT_EQ(buffer[i], want) << "Fill32 of " << c.byteCount << ", byte " << i;
    }
  }
  for (FillCase c :
       {FillCase{0, 0}, FillCase{1, 0}, FillCase{2, 1}, FillCase{7, 3}, FillCase{8, 4}}) {
    unsigned char buffer[12];
    std::memset(buffer, 0xee, sizeof buffer);
    EXPECT_EQ(Fill16(buffer + 1, 0x89abcdef, c.byteCount), 0x89abcdefu) << "the whole value";
    for (uint32_t i = 0; i < 12; ++i) {
      const bool written = i >= 1 && i < 1 + 2 * c.words;
      const unsigned char want = written ? "\xef\xcd"[(i - 1) % 2] : 0xee;
      EXPECT_EQ(buffer[i], want) << "Fill16 of " << c.byteCount << ", byte " << i;
    }
  }
}

}  // namespace
}  // namespace vorlandix
