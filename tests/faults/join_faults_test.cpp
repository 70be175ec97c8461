// The fault tables, one join a row.
#include <gtest/gtest.h>

#include "tests/faults/fault_rows.h"

namespace vorlandix::testing {
namespace {

class JoinFaultTest : public ::testing::TestWithParam<Fault> {};

TEST_P(JoinFaultTest, EndsWithItsMessageAndLeavesNoPartialOutput) {
  ExpectFaultEnding(GetParam());
}

// GoogleTest appends this to the test's name, so a row's name must be unique within its table and
// hold nothing but ASCII letters, digits and underscores. Common and platform rows get separate
// prefixes.
std::string RowName(const ::testing::TestParamInfo<Fault>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Common, JoinFaultTest, ::testing::ValuesIn(CommonFaults()), RowName);
INSTANTIATE_TEST_SUITE_P(Platform, JoinFaultTest, ::testing::ValuesIn(PlatformFaults()), RowName);

}  // namespace
}  // namespace vorlandix::testing
