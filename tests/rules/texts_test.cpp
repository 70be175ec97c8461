// Every text key has a text of its own, and so has every message of the join but one: the
// dialog tells a folder that admits no file to replace the output with in the words of any
// other output that cannot be opened.
#include "app/rules/texts.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace vorlandix {
namespace {

void ExpectDistinctTexts(int count, const std::function<const char*(int)>& text, int skipped = -1) {
  std::set<std::string> seen;
  for (int key = 0; key < count; ++key) {
    if (key == skipped) {
      continue;
    }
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
  ExpectDistinctTexts(
      static_cast<int>(JoinMessage::kCount),
      [](int key) { return JoinText(static_cast<JoinMessage>(key)); },
      static_cast<int>(JoinMessage::kOutputFolderRefuses));
  EXPECT_STREQ(JoinText(JoinMessage::kOutputFolderRefuses),
               JoinText(JoinMessage::kOutputOpenFailed));
}

}  // namespace
}  // namespace vorlandix
