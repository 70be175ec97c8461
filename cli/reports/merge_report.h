#pragma once
// What merge says about its plan: the warnings where the tracks are not whole file sets of one
// family and one time reference, and where kept chunks are left out (stderr).
#include "cli/reports/reporter.h"
#include "wav/plan/merge_plan.h"

namespace vorlandix::cli {

// Warnings only: a merge of some tracks of a take, or of tracks of several, may be meant.
void ReportMergeWarnings(const MergePlan& plan, const MergeOutcome& outcome, Reporter& reporter);

}  // namespace vorlandix::cli
