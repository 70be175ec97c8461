#pragma once
// The fault tables: rows every platform can make, and rows of this platform's own.
#include <vector>

#include "tests/faults/fault_table.h"

namespace vorlandix::testing {

std::vector<Fault> CommonFaults();
std::vector<Fault> PlatformFaults();

}  // namespace vorlandix::testing
