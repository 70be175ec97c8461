#pragma once
// join --keep-metadata and --cue: what the command line adds to a join beside the samples.
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/reporter.h"
#include "wav/join.h"

namespace vorlandix::cli {

// Puts the first input's metadata chunks (--keep-metadata) and a label per input (--cue) into
// the request, whose entries and sizes are set. False, after saying why, when the first input's
// metadata cannot be read or an input would start past the last frame a cue point can name.
bool AddJoinExtras(const Options& options, Reporter& reporter, JoinRequest* request);

}  // namespace vorlandix::cli
