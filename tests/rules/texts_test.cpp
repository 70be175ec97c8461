// Every text key has a text of its own, and so has every message of the join.
#include "app/rules/texts.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace vorlandix {
namespace {

void ExpectDistinctTexts(int count, const std::function<const char*(int)>& text) {
  std::set<std::string> seen;
  for (int key = 0; key < count; ++key) {
    ASSERT_NE(text(key), nullptr) << key;
    EXPECT_NE(std::string(text(key)), "") << key;
    EXPECT_TRUE(seen.insert(text(key)).second) << "key " << key << " repeats another's text";
  }
}

TEST(TextsTest, EveryKeyHasItsOwnNonEmptyText) {
  ExpectDistinctTexts(static_cast<int>(TextId::kCount),
                      [](int key) { return Text(static_cast<TextId>(key)); });
}

TEST(TextsTest, EveryJoinMessageHasItsOwnText) {
  ExpectDistinctTexts(static_cast<int>(JoinMessage::kCount),
                      [](int key) { return JoinText(static_cast<JoinMessage>(key)); });
}

}  // namespace
}  // namespace vorlandix
