// The registry's entries as the start-up code and the dialog use them: register, look up,
// unregister, and what is left of the two arrays afterwards.
#include "app/loop/loop_registry.h"

#include <gtest/gtest.h>

#include "app/loop/message_pump.h"

namespace vorlandix {
namespace {

TEST(LoopRegistryTest, UnknownIdsFindNothingAndChangeNothing) {
  LoopRegistry registry;
  MessagePump pump;
  EXPECT_EQ(registry.PumpForThread(7), nullptr);
  EXPECT_EQ(registry.Unregister(7), 0);
  ASSERT_EQ(registry.Register(7, &pump), 1);
  EXPECT_EQ(registry.PumpForThread(8), nullptr);
  EXPECT_EQ(registry.Unregister(8), 0);
  EXPECT_EQ(registry.Count(), 1);
  EXPECT_EQ(registry.PumpForThread(7), &pump);
}

TEST(LoopRegistryTest, RemovingTheOnlyEntryReleasesBothArrays) {
  LoopRegistry registry;
  MessagePump pump;
  ASSERT_EQ(registry.Register(GetCurrentThreadId(), &pump), 1);
  EXPECT_NE(registry.Keys(), nullptr);
  EXPECT_NE(registry.Pumps(), nullptr);
  EXPECT_EQ(registry.Unregister(GetCurrentThreadId()), 1);
  EXPECT_EQ(registry.Count(), 0);
  EXPECT_EQ(registry.Keys(), nullptr);
  EXPECT_EQ(registry.Pumps(), nullptr);
  EXPECT_EQ(registry.PumpForThread(GetCurrentThreadId()), nullptr);
  EXPECT_EQ(registry.Unregister(GetCurrentThreadId()), 0);
}

// Removal from the middle moves the later keys and pumps down together.
TEST(LoopRegistryTest, ArraysStayParallelWhenAMiddleEntryGoes) {
  LoopRegistry registry;
  MessagePump a, b, c;
  registry.Register(1, &a);
  registry.Register(2, &b);
  registry.Register(3, &c);
  ASSERT_EQ(registry.Unregister(2), 1);
  ASSERT_EQ(registry.Count(), 2);
  EXPECT_EQ(registry.Keys()[0], 1u);
  EXPECT_EQ(registry.Keys()[1], 3u);
  EXPECT_EQ(registry.Pumps()[0], &a);
  EXPECT_EQ(registry.Pumps()[1], &c);
  EXPECT_EQ(registry.PumpForThread(3), &c);
  EXPECT_EQ(registry.PumpForThread(2), nullptr);
}

// A second registration of an id is hidden behind the first until the first is removed.
TEST(LoopRegistryTest, DuplicateIdIsReachedOnlyAfterTheFirstEntryGoes) {
  LoopRegistry registry;
  MessagePump first, second;
  registry.Register(5, &first);
  registry.Register(5, &second);
  EXPECT_EQ(registry.Count(), 2);
  EXPECT_EQ(registry.PumpForThread(5), &first);
  EXPECT_EQ(registry.Unregister(5), 1);
  EXPECT_EQ(registry.PumpForThread(5), &second);
  EXPECT_EQ(registry.Unregister(5), 1);
  EXPECT_EQ(registry.Count(), 0);
}

}  // namespace
}  // namespace vorlandix
