#pragma once
// Names in the order the Windows file manager shows them: runs of digits compared as numbers,
// letters without regard to case, so that take_2 comes before take_10. A recorder numbers its
// segments so; byte order would put the tenth second.
#include <string>

namespace vorlandix {

// A strict weak order that is total on distinct names: names that compare equal as above
// (take_01 and take_1, TAKE and take) fall back to byte order.
bool NaturalLess(const std::string& a, const std::string& b);

}  // namespace vorlandix
