// Every message of the command line has a text of its own in both languages, and both take the
// same arguments.
#include "cli/messages/messages.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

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

// The printf conversions of a format in order ("%llu", "%s", ...), flags, width, precision and
// length included; "%%" takes no argument.
std::vector<std::string> Conversions(const std::string& format) {
  std::vector<std::string> found;
  for (size_t at = format.find('%'); at != std::string::npos; at = format.find('%', at)) {
    size_t end = format.find_first_of("diouxXeEfFgGaAcspn%", at + 1);
    if (end == std::string::npos) {
      found.push_back(format.substr(at));
      break;
    }
    if (format[end] != '%') {
      found.push_back(format.substr(at, end + 1 - at));
    }
    at = end + 1;
  }
  return found;
}

TEST(MessagesTest, BothLanguagesTakeTheSameArgumentsInTheSameOrder) {
  EXPECT_EQ(Conversions("%s: %llu of 100%% (%.3f s, %zu)"),
            (std::vector<std::string>{"%s", "%llu", "%.3f", "%zu"}));
  for (int key = 0; key < static_cast<int>(Msg::kCount); ++key) {
    auto message = static_cast<Msg>(key);
    EXPECT_EQ(Conversions(MessageText(message, Language::kEnglish)),
              Conversions(MessageText(message, Language::kJapanese)))
        << MessageText(message, Language::kEnglish);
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
