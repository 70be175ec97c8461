#pragma once
#include <cstddef>

namespace vorlandix {

// Longest path an entry may have: the program's path buffers hold 259 bytes and a terminator.
// Longer paths are skipped or refused, never cut short.
constexpr size_t kMaxPathBytes = 259;

}  // namespace vorlandix
