// The pump on this thread's real message queue. A scripted pump writes down every idle pass and
// every wait for a message, and when the queue is empty at a wait it plays the next step of the
// test's script (posting messages, or failing the wait), so the log shows exactly when idle work
// ran relative to the messages. Messages go to a message-only window that logs what reaches it.
#include "app/loop/message_pump.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace vorlandix {
namespace {

using Log = std::vector<std::string>;

std::string Entry(const char* who, UINT message) {
  char text[32];
  snprintf(text, sizeof text, "%s %X", who, message);
  return text;
}

Log* windowLog = nullptr;

LRESULT CALLBACK LoggingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (windowLog != nullptr) {
    windowLog->push_back(Entry("win", message));
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// The wait fails once instead of taking a message: Wine never fails a wait for any window, so
// this is the only way to see what the loop does then.
struct Step {
  std::function<void()> post;
  bool failWait = false;
};

class ScriptedPump : public MessagePump {
 public:
  ScriptedPump(Log* log, std::deque<Step> script, int quitCode)
      : log_(log), script_(std::move(script)), quitCode_(quitCode) {}

  int IdlePass(int32_t idleCount) override {
    log_->push_back("idle " + std::to_string(idleCount));
    int result = MessagePump::IdlePass(idleCount);
    return result != 0 || idleCount < extraTurns_ ? 1 : 0;
  }
  // Asks for this many idle turns beyond the first each time idle work falls due.
  void AskForExtraTurns(int32_t turns) { extraTurns_ = turns; }

 protected:
  BOOL NextMessage(MSG* current) override {
    MSG waiting;
    if (!PeekMessageA(&waiting, nullptr, 0, 0, PM_NOREMOVE)) {
      log_->push_back("wait");
      if (script_.empty()) {
        PostQuitMessage(quitCode_);
      } else {
        Step step = script_.front();
        script_.pop_front();
        if (step.failWait) {
          log_->push_back("error");
          return -1;
        }
        step.post();
      }
    }
    return MessagePump::NextMessage(current);
  }

 private:
  Log* log_;
  std::deque<Step> script_;
  int quitCode_;
  int32_t extraTurns_ = 0;
};

class RecordingFilter : public PreTranslateClient {
 public:
  RecordingFilter(const char* name, Log* log, UINT consumes = 0)
      : name_(name), log_(log), consumes_(consumes) {}
  int32_t FilterMessage(MSG* message) override {
    log_->push_back(Entry(name_, message->message));
    return message->message == consumes_ ? 1 : 0;
  }

 private:
  const char* name_;
  Log* log_;
  UINT consumes_;
};

class CountingIdleClient : public IdleClient {
 public:
  int32_t IdleWork() override {
    ++turns;
    return 7;  // ignored by the pump
  }
  int turns = 0;
};

class MessagePumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = LoggingWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "PumpTestWindow";
    RegisterClassA(&windowClass);
    window_ = CreateWindowExA(0, "PumpTestWindow", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window_, nullptr);
    windowLog = &log_;
  }
  void TearDown() override {
    windowLog = nullptr;
    DestroyWindow(window_);
  }

  std::function<void()> Post(std::vector<UINT> messages, WPARAM wParam = 0) {
    HWND window = window_;
    return [window, messages, wParam] {
      for (UINT message : messages) {
        PostMessageA(window, message, wParam, 0);
      }
    };
  }

  HWND window_ = nullptr;
  Log log_;
};

TEST_F(MessagePumpTest, LastFilterSeesFirstAndAConsumedMessageGoesNoFurther) {
  RecordingFilter first("A", &log_);
  RecordingFilter second("B", &log_, WM_USER + 1);
  ScriptedPump pump(&log_, {{Post({WM_USER, WM_USER + 1, WM_USER + 2})}}, 0);
  pump.AddFilter(&first);
  pump.AddFilter(&second);
  pump.RunUntilQuit();
  EXPECT_EQ(log_, (Log{"idle 0", "wait", "B 400", "A 400", "win 400", "B 401", "B 402", "A 402",
                       "win 402", "idle 0", "wait"}));
}

// Only what no filter consumed is translated: a key press a filter keeps produces no character.
TEST_F(MessagePumpTest, OnlyUnconsumedKeysAreTranslated) {
  RecordingFilter keeper("F", &log_, WM_KEYDOWN);
  HWND window = window_;
  auto keys = [window] { PostMessageA(window, WM_KEYDOWN, 'A', 0x001E0001); };
  ScriptedPump plain(&log_, {{keys}}, 0);
  plain.RunUntilQuit();
  EXPECT_EQ(log_, (Log{"idle 0", "wait", "win 100", "win 102", "idle 0", "wait"}));

  log_.clear();
  ScriptedPump filtered(&log_, {{keys}}, 0);
  filtered.AddFilter(&keeper);
  filtered.RunUntilQuit();
  EXPECT_EQ(log_, (Log{"idle 0", "wait", "F 100", "idle 0", "wait"}));
}

// Idle work falls due after activity only, runs once as soon as the queue is empty, and a
// consumed message counts as activity like a dispatched one.
TEST_F(MessagePumpTest, IdleWorkFollowsActivityButNotMouseMovesPaintsOrSystemTimer) {
  RecordingFilter keeper("F", &log_, WM_USER + 9);
  CountingIdleClient idle;
  ScriptedPump pump(&log_,
                    {{Post({WM_MOUSEMOVE, WM_NCMOUSEMOVE, WM_PAINT, 0x118})},
                     {Post({WM_USER, WM_USER, WM_MOUSEMOVE})},
                     {Post({WM_USER + 9})}},
                    0);
  pump.AddFilter(&keeper);
  pump.AddIdleClient(&idle);
  pump.RunUntilQuit();
  EXPECT_EQ(log_,
            (Log{"idle 0", "wait",                                                               //
                 "F 200",  "win 200", "F A0",  "win A0",  "F F",   "win F",                      //
                 "F 118",  "win 118", "wait",                                                    //
                 "F 400",  "win 400", "F 400", "win 400", "F 200", "win 200", "idle 0", "wait",  //
                 "F 409",  "idle 0",  "wait"}));
  EXPECT_EQ(idle.turns, 3);
}

TEST_F(MessagePumpTest, IdleRunsBeforeTheFirstMessageOnlyWhenTheQueueStartsEmpty) {
  PostMessageA(window_, WM_USER, 0, 0);
  ScriptedPump pump(&log_, {}, 0);
  pump.RunUntilQuit();
  EXPECT_EQ(log_, (Log{"win 400", "idle 0", "wait"}));
}

// The count grows with each turn a pass asks for and starts from 0 again after activity.
TEST_F(MessagePumpTest, IdleCountCountsTurnsUntilActivity) {
  ScriptedPump pump(&log_, {{Post({WM_USER})}}, 0);
  pump.AskForExtraTurns(2);
  pump.RunUntilQuit();
  EXPECT_EQ(log_, (Log{"idle 0", "idle 1", "idle 2", "wait", "win 400", "idle 0", "idle 1",
                       "idle 2", "wait"}));
}

TEST_F(MessagePumpTest, FailedWaitNeitherEndsTheLoopNorBringsIdleWork) {
  ScriptedPump pump(&log_, {{Post({WM_USER})}, {nullptr, true}, {Post({WM_MOUSEMOVE})}}, 4);
  EXPECT_EQ(pump.RunUntilQuit(), 4);
  EXPECT_EQ(log_, (Log{"idle 0", "wait", "win 400", "idle 0", "wait", "error", "wait", "win 200",
                       "wait"}));
}

TEST_F(MessagePumpTest, NullClientsAreSkipped) {
  CountingIdleClient idle;
  RecordingFilter filter("F", &log_);
  ScriptedPump pump(&log_, {{Post({WM_USER})}}, 0);
  EXPECT_EQ(pump.AddFilter(nullptr), 1);
  EXPECT_EQ(pump.AddFilter(&filter), 1);
  EXPECT_EQ(pump.AddFilter(nullptr), 1);
  EXPECT_EQ(pump.AddIdleClient(nullptr), 1);
  EXPECT_EQ(pump.AddIdleClient(&idle), 1);
  pump.RunUntilQuit();
  EXPECT_EQ(log_, (Log{"idle 0", "wait", "F 400", "win 400", "idle 0", "wait"}));
  EXPECT_EQ(idle.turns, 2);
}

class QuitCodeTest : public ::testing::TestWithParam<int> {};

TEST_P(QuitCodeTest, LoopReturnsTheQuitCodeAsPosted) {
  MessagePump pump;
  PostQuitMessage(GetParam());
  EXPECT_EQ(pump.RunUntilQuit(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Codes, QuitCodeTest, ::testing::Values(2, 0, -1, 0x7FFFFFFF));

TEST(ClientListTest, GrowsByDoublingFromOneAndKeepsOrder) {
  MessagePump pump;
  std::vector<CountingIdleClient> clients(5);
  std::vector<int32_t> capacities;
  for (CountingIdleClient& client : clients) {
    ASSERT_EQ(pump.AddIdleClient(&client), 1);
    capacities.push_back(pump.IdleClients().Capacity());
  }
  EXPECT_EQ(capacities, (std::vector<int32_t>{1, 2, 4, 4, 8}));
  ASSERT_EQ(pump.IdleClients().Count(), 5);
  for (int32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(pump.IdleClients().At(i), &clients[static_cast<size_t>(i)]);
  }
  EXPECT_EQ(pump.Filters().Capacity(), 0);
}

}  // namespace
}  // namespace vorlandix
