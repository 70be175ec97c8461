#pragma once
// Numbers in the messages and reports people read: sizes in bytes with their thousands grouped
// ("1,440,000 bytes"), as both languages write them. Records for programs (JSON) keep plain
// digits.
#include <cstdint>
#include <string>

namespace vorlandix::cli {

std::string Grouped(uint64_t value);

}  // namespace vorlandix::cli
