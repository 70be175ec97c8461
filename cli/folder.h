#pragma once
#include <string>

namespace vorlandix::cli {

// Whether the name leads to a folder whose entries can be listed.
bool IsReadableFolder(const std::string& folder);

}  // namespace vorlandix::cli
