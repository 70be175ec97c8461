#pragma once
// The questions every output asks before it is created, so that a join and a merge ask the same
// ones: a folder, FIFO or device is never written, an input never replaced, an existing file
// only with the user's consent.
#include <memory>
#include <string>
#include <vector>

#include "support/output/output_file.h"
#include "wav/engine/join_services.h"

namespace vorlandix {

// The output created for target, or null after the message that says why, about target (none
// after a declined overwrite). `inputs` are the paths of the files the output is made of.
std::unique_ptr<OutputFile> CreateOutputFor(const std::string& target,
                                            const std::vector<std::string>& inputs,
                                            JoinServices& services);

}  // namespace vorlandix
