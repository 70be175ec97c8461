#pragma once
// The inputs of info and join: the files named on the command line and the names in each
// --list file, in the order they were given.
#include <string>
#include <vector>

#include "cli/commands/arguments.h"
#include "cli/reports/reporter.h"

namespace vorlandix::cli {

// Returns 0, or the exit status after saying why: 1 when a list cannot be read, holds a NUL
// byte or a name the system cannot open under exactly that name; 2 (a usage error) when no
// input is named at all.
int GatherInputs(const Options& options, Reporter& reporter, std::vector<std::string>* names);

}  // namespace vorlandix::cli
