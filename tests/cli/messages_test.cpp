// Every message of the command line has a text of its own in both languages.
#include "cli/messages.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace vorlandix::cli {
namespace {

TEST(MessagesTest, EveryMessageHasItsOwnTextInBothLanguages) {
  for (Language language : {Language::kEnglish, Language::kJapanese}) {
    std::set<std::string> seen;
    for (int key = 0; key < static_cast<int>(Msg::kCount); ++key) {
      const char* text = MessageText(static_cast<Msg>(key), language);
      ASSERT_NE(text, nullptr) << key;
      EXPECT_NE(std::string(text), "") << key;
      // Two messages may share a form only when it is the bare "%s: %s".
      EXPECT_TRUE(seen.insert(text).second || std::string(text) == "%s: %s") << key;
    }
  }
}

TEST(MessagesTest, EveryProblemAndJoinEndingHasAMessage) {
  WavDescription d{};
  std::set<Msg> reasons;
  for (int p = 1; p <= static_cast<int>(WavProblem::kUnfinalized); ++p) {
    reasons.insert(ReasonMessage(static_cast<WavProblem>(p), d));
  }
  EXPECT_EQ(reasons.size(), static_cast<size_t>(WavProblem::kUnfinalized));
  std::set<Msg> endings;
  for (int m = 0; m < static_cast<int>(JoinMessage::kCount); ++m) {
    endings.insert(JoinEndingMessage(static_cast<JoinMessage>(m)));
  }
  // A missing output path and a failed open share one message: the command line takes its
  // output's name from its arguments, so no question about it can go unanswered.
  EXPECT_EQ(endings.size(), static_cast<size_t>(JoinMessage::kCount) - 1);
}

}  // namespace
}  // namespace vorlandix::cli
