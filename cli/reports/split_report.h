#pragma once
// What split says about its plan and its result: the parts of --dry-run as text or JSON, and
// each part written as JSON (stdout), in the keys join's records use.
#include "wav/plan/split/split_plan.h"

namespace vorlandix::cli {

// The input, then each part: its name, first frame, frames, time reference (and timecode
// where the iXML gives the rate), size on the disk and container; for tracks their channels
// and names; the markers it carries.
void PrintSplitPlan(const SplitPlan& plan, bool json);

// One JSON object for each part written, as its file now states it.
void PrintSplitResult(const SplitPlan& plan);

}  // namespace vorlandix::cli
