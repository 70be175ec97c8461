#pragma once
// The dialog's plan for entries whose reference is the file at `reference`, as the list rules
// make it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "wav/format/probe.h"
#include "wav/plan/join_plan.h"

namespace vorlandix::testing {

inline JoinPlan DialogPlanOf(std::vector<PlannedInput> entries, const std::string& reference) {
  WavDescription description;
  DescribeWav(reference.c_str(), &description);
  EXPECT_TRUE(DialogAccepts(description)) << reference;
  return DialogJoinPlan(std::move(entries), description);
}

}  // namespace vorlandix::testing
