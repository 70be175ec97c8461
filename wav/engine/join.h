#pragma once
// The join writer: carries out a join plan. The output is the plan's header, the sample data of
// every input, in order, byte for byte, and any cue markers the plan asks for behind the data;
// where the inputs' data sizes differ from the recorded ones, the header's sizes are rewritten
// to what was copied. It works on plain data, so that the dialog, the command line and tests
// run the same join.
#include <cstdint>

#include "support/io/block_copier.h"
#include "wav/engine/join_services.h"
#include "wav/plan/join_plan.h"

namespace vorlandix {

// The dialog's block: small enough to repaint between blocks.
constexpr int32_t kDialogBlockSize = 16384;
static_assert(kDialogBlockSize % kX86PageBytes == 0, "blocks of whole pages");

// Runs one join to its end and reports every ending through the services (only a declined
// overwrite ends without a message). Returns true exactly when every entry was copied and the
// output is complete. A named output holds the complete join or what it held before: the join
// is written into a new file that takes the name only once it is complete, and every other
// ending deletes that file (see OutputFile). A stream output (the plan's streamOutput) takes the
// bytes as they are written. No input is ever written.
bool JoinWavs(const JoinPlan& plan, JoinServices& services, BlockCopier& copier);

}  // namespace vorlandix
