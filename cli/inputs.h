#pragma once
// The inputs of info and join: the files named on the command line and the names in each
// --list file, in the order they were given.
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/reporter.h"

namespace vorlandix::cli {

// False, after saying why, when a list cannot be read or holds a name the system cannot open
// under exactly that name.
bool GatherInputs(const Options& options, Reporter& reporter, std::vector<std::string>* names);

}  // namespace vorlandix::cli
