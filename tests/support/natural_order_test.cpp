#include "support/folders/natural_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vorlandix {
namespace {

using Names = std::vector<std::string>;

Names Sorted(Names names) {
  std::sort(names.begin(), names.end(), NaturalLess);
  return names;
}

TEST(NaturalOrderTest, SortsAsTheWindowsFileManagerDoes) {
  struct Case {
    Names given;
    Names sorted;
  };
  const Case cases[] = {
      // A recorder's segments: numbers as numbers, however many digits.
      {{"take_10.wav", "take_2.wav", "take_1.wav", "take_100.wav"},
       {"take_1.wav", "take_2.wav", "take_10.wav", "take_100.wav"}},
      // Letters without regard to case, numbers inside names at any place.
      {{"b1.wav", "A2.wav", "a10.wav", "B.wav"}, {"A2.wav", "a10.wav", "B.wav", "b1.wav"}},
      {{"S001-010_02.WAV", "S001-009_10.WAV", "S001-009_9.WAV", "s001-009_1.wav"},
       {"s001-009_1.wav", "S001-009_9.WAV", "S001-009_10.WAV", "S001-010_02.WAV"}},
      // Numbers past 64 bits and leading zeros; ties fall back to byte order.
      {{"x99999999999999999999999", "x100000000000000000000000", "x007", "x7", "x07"},
       {"x007", "x07", "x7", "x99999999999999999999999", "x100000000000000000000000"}},
      // A prefix comes first; bytes of other characters keep their order.
      {{"take.wav", "take", "テイク2", "テイク10"}, {"take", "take.wav", "テイク2", "テイク10"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Sorted(c.given), c.sorted);
  }
}

TEST(NaturalOrderTest, DistinctNamesNeverCompareEqual) {
  const Names names = {"a1", "a01", "A1", "a001", "a1 ", "a"};
  for (const std::string& x : names) {
    EXPECT_FALSE(NaturalLess(x, x)) << x;
    for (const std::string& y : names) {
      if (x != y) {
        EXPECT_NE(NaturalLess(x, y), NaturalLess(y, x)) << x << " " << y;
      }
    }
  }
}

}  // namespace
}  // namespace vorlandix
