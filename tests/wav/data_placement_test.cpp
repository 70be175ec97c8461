// The rule for where the command line's joined data lie: the page offset that most data bytes
// have, and the JUNK chunk that puts the data there.
#include "wav/chunks/data_placement.h"

#include <gtest/gtest.h>

namespace vorlandix {
namespace {

TEST(DataPlacementTest, PrefersTheOffsetWithinAPageOfMostDataBytes) {
  EXPECT_EQ(PreferredDataOffset({}), -1);
  EXPECT_EQ(PreferredDataOffset({{44, 10}}), 44);
  // 4140 and 44 share a page offset; together they outweigh the largest single input.
  EXPECT_EQ(PreferredDataOffset({{4196, 500}, {44, 300}, {4140, 300}}), 44);
  EXPECT_EQ(PreferredDataOffset({{4196, 700}, {44, 300}, {70000, 100}}), 100);
  // A tie goes to the smaller offset, so that the choice does not depend on the order.
  EXPECT_EQ(PreferredDataOffset({{4196, 300}, {44, 300}}), 44);
  EXPECT_EQ(PreferredDataOffset({{44, 300}, {4196, 300}}), 44);
}

struct JunkCase {
  int64_t dataChunkAt;
  int32_t wanted;
  int64_t body;  // -1: no chunk
};

class AlignmentJunkTest : public ::testing::TestWithParam<JunkCase> {};

TEST_P(AlignmentJunkTest, PutsTheDataAtTheWantedOffsetWithinAPage) {
  const JunkCase& c = GetParam();
  int64_t body = AlignmentJunk(c.dataChunkAt, c.wanted);
  EXPECT_EQ(body, c.body);
  if (body >= 0) {
    EXPECT_EQ((c.dataChunkAt + 8 + body + 8) % kDataAlignment, c.wanted);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, AlignmentJunkTest,
                         ::testing::Values(JunkCase{36, 44, -1},      // the canonical header
                                           JunkCase{36, -1, -1},      // anywhere
                                           JunkCase{36, 52, 0},       // 8 bytes on: empty
                                           JunkCase{36, 100, 48},     // a short step on
                                           JunkCase{36, 36, 4080},    // not back: round the page
                                           JunkCase{36, 45, -1},      // an odd body cannot be
                                           JunkCase{8000, 100, 276},  // behind kept chunks
                                           JunkCase{4132, 44, -1}));  // already there

}  // namespace
}  // namespace vorlandix
