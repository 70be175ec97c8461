#pragma once
// The merge writer: one WAV file whose frames hold the frames of every input side by side, in
// input order, byte for byte. It works on plain data and reports through the join's services,
// so that the command line and tests run the same merge; the output is complete or absent
// exactly as a join's (see OutputFile).
#include <cstdint>
#include <string>
#include <vector>

#include "wav/engine/join_services.h"
#include "wav/format/wav_description.h"
#include "wav/plan/merge_plan.h"

namespace vorlandix {

// The output's block, in bytes (as many whole frames as fit): every input's part of it is read
// whole, then interleaved into the output's, so memory stays flat (about twice the output
// block) whatever the size of the files.
constexpr uint32_t kMergeBlockBytes = 1u << 20;

// Runs one merge to its end and reports every ending through the services (only a declined
// overwrite ends without a message). True exactly when every frame of every input is in the
// output and the output is complete: under its name, or written to the plan's stream. Each
// input is described afresh through the descriptor its samples are then read from, and must
// still have the planned samples and frames.
bool MergeWavs(const MergePlan& plan, JoinServices& services);

}  // namespace vorlandix
