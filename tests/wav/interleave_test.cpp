// The interleaver: the plain routine against frames written out by hand, and every variant of
// every level the processor has against the plain routine, on seeded random streams of every
// group shape (four, two and single streams, several groups), tile edges and kernel tails; the
// level that runs for each width. ctest runs this program with VORLANDIX_INTERLEAVE unset, set
// to each level's name and set to a name of none.
#include "wav/engine/interleave/interleave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "wav/engine/interleave/interleave_variants.h"

namespace vorlandix {
namespace {

using interleave::Level;

// A mono 16-bit stream, a stereo 16-bit one and a mono 24-bit one, three frames each.
TEST(InterleaveTest, PlainPutsEachStreamsUnitsInTurn) {
  const uint8_t mono16[] = {0x01, 0x02, 0x11, 0x12, 0x21, 0x22};
  const uint8_t stereo16[] = {0xA1, 0xA2, 0xA3, 0xA4, 0xB1, 0xB2,
                              0xB3, 0xB4, 0xC1, 0xC2, 0xC3, 0xC4};
  const uint8_t mono24[] = {0x31, 0x32, 0x33, 0x41, 0x42, 0x43, 0x51, 0x52, 0x53};
  const InterleaveSource sources[] = {{mono16, 2}, {stereo16, 4}, {mono24, 3}};
  const std::vector<uint8_t> expected = {
      0x01, 0x02, 0xA1, 0xA2, 0xA3, 0xA4, 0x31, 0x32, 0x33,  // frame 0
      0x11, 0x12, 0xB1, 0xB2, 0xB3, 0xB4, 0x41, 0x42, 0x43,  // frame 1
      0x21, 0x22, 0xC1, 0xC2, 0xC3, 0xC4, 0x51, 0x52, 0x53,  // frame 2
  };
  std::vector<uint8_t> out(expected.size());
  InterleavePlain(sources, 3, 3, out.data());
  EXPECT_EQ(out, expected);
  std::vector<uint8_t> chosen(expected.size());
  Interleave(sources, 3, 3, chosen.data());
  EXPECT_EQ(chosen, expected);
}

struct Shape {
  size_t streams;
  size_t frames;
};

// Single streams, lone pairs, groups of four with every remainder, eight tracks, a recorder's
// 16 and 24; frame counts around the kernels' steps and the 1024-frame tiles.
const Shape kShapes[] = {{1, 37}, {2, 0},    {2, 1},  {2, 5},    {2, 1037},  {3, 17},  {4, 3},
                         {4, 6},  {4, 11},   {4, 16}, {4, 1024}, {4, 2061},  {5, 100}, {6, 1025},
                         {7, 33}, {8, 1500}, {9, 64}, {12, 257}, {16, 1030}, {24, 129}};

constexpr size_t kGuard = 64;
constexpr uint8_t kGuardByte = 0xC5;

// Streams of random bytes, each in a buffer of its own that ends where the stream ends, so that
// a kernel reading past its stream would read into a neighbour (and ASan catches it).
struct Streams {
  std::vector<std::vector<uint8_t>> bytes;
  std::vector<const uint8_t*> data;
  std::vector<InterleaveSource> sources;
};

Streams RandomStreams(const Shape& shape, uint32_t width, uint32_t seed) {
  std::mt19937 random(seed);
  Streams s;
  s.bytes.resize(shape.streams);
  for (std::vector<uint8_t>& stream : s.bytes) {
    stream.resize(shape.frames * width);
    for (uint8_t& byte : stream) {
      byte = static_cast<uint8_t>(random());
    }
    s.data.push_back(stream.data());
    s.sources.push_back({stream.data(), width});
  }
  return s;
}

class VariantTest : public testing::TestWithParam<Level> {};

TEST_P(VariantTest, AgreesWithPlainToTheByte) {
  const Level level = GetParam();
  if (static_cast<int>(level) > static_cast<int>(ProcessorCpuLevel())) {
    GTEST_SKIP() << "the processor lacks " << CpuLevelName(level);
  }
  int tested = 0;
  for (uint32_t width = interleave::kFirstWidth; width <= interleave::kLastWidth; ++width) {
    interleave::UniformRoutine routine = interleave::VariantAt(level, width);
    if (routine == nullptr) {
      continue;
    }
    for (size_t i = 0; i < sizeof kShapes / sizeof kShapes[0]; ++i) {
      const Shape& shape = kShapes[i];
      const uint32_t seed = width * 1000 + static_cast<uint32_t>(i);
      Streams streams = RandomStreams(shape, width, seed);
      const size_t size = shape.frames * shape.streams * width;
      std::vector<uint8_t> expected(size);
      InterleavePlain(streams.sources.data(), shape.streams, shape.frames, expected.data());
      std::vector<uint8_t> out(size + 2 * kGuard, kGuardByte);
      routine(streams.data.data(), shape.streams, shape.frames, out.data() + kGuard);
      std::vector<uint8_t> inner(out.begin() + kGuard, out.begin() + kGuard + size);
      auto intact = [](uint8_t byte) { return byte == kGuardByte; };
      bool guarded = std::all_of(out.begin(), out.begin() + kGuard, intact) &&
                     std::all_of(out.begin() + kGuard + size, out.end(), intact);
      EXPECT_EQ(inner, expected) << "width " << width << ", case " << i << " (seed " << seed
                                 << "): " << shape.streams << " streams of " << shape.frames;
      EXPECT_TRUE(guarded) << "width " << width << ", case " << i << ": wrote outside";
      ++tested;
    }
  }
  EXPECT_GT(tested, 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, VariantTest,
                         testing::Values(Level::kPlain, Level::kSse2, Level::kSsse3, Level::kAvx2),
                         [](const testing::TestParamInfo<Level>& param) {
                           return std::string(CpuLevelName(param.param));
                         });

// Every width has a routine at or below every level, and the vector levels offer the widths
// they promise.
TEST(InterleaveTest, LevelsOfferTheirWidths) {
  for (uint32_t width = interleave::kFirstWidth; width <= interleave::kLastWidth; ++width) {
    EXPECT_NE(interleave::VariantAt(Level::kPlain, width), nullptr) << width;
    EXPECT_NE(interleave::VariantAt(Level::kAvx2, width), nullptr) << width;
  }
  EXPECT_NE(interleave::VariantAt(Level::kSse2, 2), nullptr);
  EXPECT_NE(interleave::VariantAt(Level::kSse2, 4), nullptr);
  EXPECT_NE(interleave::VariantAt(Level::kSsse3, 3), nullptr);
  EXPECT_EQ(interleave::VariantAt(Level::kAvx2, 6), nullptr);
}

// The widest level this processor runs the interleaver at, from the compiler's own run-time
// check of the features (an independent witness of the processor queries).
Level ProcessorWitness() {
  __builtin_cpu_init();
  if (!__builtin_cpu_supports("sse2")) {
    return Level::kPlain;
  }
  if (!__builtin_cpu_supports("ssse3")) {
    return Level::kSse2;
  }
  return __builtin_cpu_supports("avx2") ? Level::kAvx2 : Level::kSsse3;
}

// The cap VORLANDIX_INTERLEAVE asks for: none when it is unset or empty, a level by its name,
// and the plain code for anything else.
Level RequestedWitness() {
  const char* value = std::getenv("VORLANDIX_INTERLEAVE");
  if (value == nullptr || *value == '\0') {
    return Level::kAvx512;
  }
  for (int level = 0; level < interleave::kLevels; ++level) {
    if (std::string(value) == CpuLevelName(static_cast<Level>(level))) {
      return static_cast<Level>(level);
    }
  }
  return Level::kPlain;
}

// The level that runs for each width is the widest one with code for it at or below both the
// level asked for and the processor's, plain included; a width no variant serves runs plain.
TEST(InterleaveTest, TheLevelAskedForIsTheOneThatRuns) {
  const Level allowed = LowerLevel(RequestedWitness(), ProcessorWitness());
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(interleave::ActiveLevel(), allowed);
  ::testing::internal::GetCapturedStderr();
  for (uint32_t width = interleave::kFirstWidth; width <= interleave::kLastWidth; ++width) {
    Level expected = allowed;
    while (interleave::VariantAt(expected, width) == nullptr) {
      expected = static_cast<Level>(static_cast<int>(expected) - 1);
    }
    EXPECT_EQ(interleave::ChosenLevel(width), expected) << "width " << width;
  }
  EXPECT_EQ(interleave::ChosenLevel(1), Level::kPlain);
  EXPECT_EQ(interleave::ChosenLevel(6), Level::kPlain);
}

}  // namespace
}  // namespace vorlandix
