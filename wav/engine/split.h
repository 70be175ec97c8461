#pragma once
// The split writer: carries out a split plan. Every part is written into a new file beside its
// name and the names are given together once every part is complete (see OutputSet): all the
// parts appear, or none, and an old file that a part replaces stays until then. A segment's
// data stand at the same offset within a page as in the input where the header allows: where
// the file system shares blocks between files, the segment shares the input's whole blocks
// (see BlockCopier::ShareBlocks) and only the bytes around them are copied; elsewhere the
// copier copies it all. Tracks are read once, block by block, and each block's channels go to
// every part. It reports through the join's services, so that the command line and tests
// run the same split.
#include <cstdint>

#include "support/io/block_copier.h"
#include "wav/engine/join_services.h"
#include "wav/plan/split/split_plan.h"

namespace vorlandix {

// The input's block when tracks are split, in bytes (as many whole frames as fit): memory stays
// at about twice this whatever the size of the file.
constexpr uint32_t kSplitBlockBytes = 1u << 20;

// Runs one split to its end and reports every ending through the services: kInputChanged when
// the input no longer holds the planned samples, kOutputIsAnInput, kOutputOpenFailed or
// kOutputFolderRefuses about a part that cannot be made, kDataWriteFailed, kInputDataBroken,
// and kCompleted (about the input) once every name is given. A part's name that leads to an
// existing file is replaced only when ConfirmOverwrite says so, asked once for the set. True
// exactly when every part is complete under its name.
bool SplitWav(const SplitPlan& plan, JoinServices& services, BlockCopier& copier);

}  // namespace vorlandix
