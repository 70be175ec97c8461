#pragma once
// The join writer: one WAV file made of a fresh header and the sample data of every entry, in
// order, byte for byte, as a join plan lays it out. It works on plain data, so that the dialog,
// the command line and tests run the same join.
#include <cstdint>

#include "wav/block_copier.h"
#include "wav/join_plan.h"
#include "wav/join_services.h"

namespace vorlandix {

// The dialog's block: small enough to repaint between blocks.
constexpr int32_t kDialogBlockSize = 16384;
static_assert(kDialogBlockSize % kX86PageBytes == 0, "blocks of whole pages");
// The most data a RIFF file can hold: its size field counts 36 header bytes as well.
constexpr uint64_t kMaxJoinedDataSize = 0xFFFFFFFFu - 36;

// Runs one join to its end and reports every ending through the services (only a declined
// overwrite ends without a message). Returns true exactly when every entry was copied and the
// output is in place. The output's name holds the complete join or what it held before: the
// join is written into a new file that takes the name only once it is complete, and every other
// ending deletes that file (see OutputFile). No input is ever written.
bool JoinWavs(const JoinPlan& plan, JoinServices& services, BlockCopier& copier);

}  // namespace vorlandix
