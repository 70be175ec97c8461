#pragma once
// What merge says about its plan: the warnings where the tracks are not whole file sets of one
// family and one time reference, and where kept chunks are left out (stderr); the plan of
// --dry-run as text or JSON, and the result of a merge as JSON (stdout), in join's words and
// with its keys.
#include <string>

#include "cli/reports/reporter.h"
#include "wav/plan/merge_plan.h"

namespace vorlandix::cli {

// Warnings only: a merge of some tracks of a take, or of tracks of several, may be meant.
void ReportMergeWarnings(const MergePlan& plan, const MergeOutcome& outcome, Reporter& reporter);

// The plan: each input with its format, frames, start on the recorder's clock (timecode where
// iXML gives the rate), place in its file set and the channels it gives; the output; the
// metadata. JSON: one "input" object per input and one "output" object.
void PrintMergePlan(const MergePlan& plan, const std::string& output, bool json);

// One JSON object for a completed merge: the output as the file now states it.
void PrintMergeResult(const MergePlan& plan, const std::string& output);

}  // namespace vorlandix::cli
