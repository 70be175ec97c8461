#pragma once
// The questions every output asks before it is created, so that a join and a merge ask the same
// ones: a folder, FIFO or device is never written, an input never replaced, an existing file
// only with the user's consent.
#include <memory>
#include <string>
#include <vector>

#include "support/output/output_file.h"
#include "wav/engine/join_services.h"
#include "wav/plan/planned_input.h"

namespace vorlandix {

// A file the output is made of: its name and, where its reader holds it open, the descriptor
// (0 where none is held), which tells the file's identity without a look-up by name.
struct HeldInput {
  const char* path;
  int fd;
};

// Each planned input as the output's guard knows it, in order.
std::vector<HeldInput> HeldInputsOf(const std::vector<PlannedInput>& inputs);

// The output created for target, or null after the message that says why, about target (none
// after a declined overwrite). An existing target that is one of `inputs` is never replaced.
std::unique_ptr<OutputFile> CreateOutputFor(const std::string& target,
                                            const std::vector<HeldInput>& inputs,
                                            JoinServices& services);

}  // namespace vorlandix
