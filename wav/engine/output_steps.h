#pragma once
// The steps a join and a merge take with their output and the user's services, so that both
// ask the same questions and end the same way: a folder, FIFO or device is never written, an
// input never replaced, an existing file only with the user's consent; the completion message
// comes once the name holds the complete file.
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

// Commits the output made for target; shows the completion message or the failure's (about
// target), and resets the progress.
bool CommitOutput(OutputFile& output, const std::string& target, JoinServices& services);

// The ending of a failure whose message has been shown: the partial output is closed, then
// deleted, and the progress reset. Always false.
bool AbandonOutput(OutputFile& output, JoinServices& services);

}  // namespace vorlandix
