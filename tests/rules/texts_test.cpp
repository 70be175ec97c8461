// Every text key has a text of its own, and so has every message of the join but three: the
// dialog tells a folder that admits no file to replace the output with, and one that lets only
// a file's owner replace it, in the words of any other output that cannot be opened, and an
// input it cannot open for lack of descriptors in those of an input that changed.
#include "app/rules/texts.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vorlandix {
namespace {

void ExpectDistinctTexts(int count, const std::function<const char*(int)>& text,
                         const std::set<int>& skipped = {}) {
  std::set<std::string> seen;
  for (int key = 0; key < count; ++key) {
    if (skipped.count(key) != 0) {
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
  const std::vector<std::pair<JoinMessage, JoinMessage>> shared = {
      {JoinMessage::kOutputFolderRefuses, JoinMessage::kOutputOpenFailed},
      {JoinMessage::kOutputOwnersOnly, JoinMessage::kOutputOpenFailed},
      {JoinMessage::kTooManyOpenFiles, JoinMessage::kInputChanged}};
  std::set<int> skipped;
  for (const auto& [message, like] : shared) {
    skipped.insert(static_cast<int>(message));
    EXPECT_STREQ(JoinText(message), JoinText(like));
  }
  ExpectDistinctTexts(
      static_cast<int>(JoinMessage::kCount),
      [](int key) { return JoinText(static_cast<JoinMessage>(key)); }, skipped);
}

}  // namespace
}  // namespace vorlandix
