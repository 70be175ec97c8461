/*
 * Puts commas into a number's decimal digits from the right, so an insertion never shifts the
 * positions still to come.
 */
#include "cli/reports/text/human_numbers.h"

namespace vorlandix::cli {

std::string Grouped(uint64_t value) {
  std::string digits = std::to_string(value);
  for (size_t at = digits.size(); at > 3; at -= 3) {
    digits.insert(at - 3, ",");
  }
  return digits;
}

}  // namespace vorlandix::cli
