#pragma once
// What join says about a plan and a result: the warnings on the recorder's clock (stderr), the
// plan of --dry-run as text or JSON, and the result of a join as JSON (stdout).
#include <string>

#include "cli/reports/reporter.h"
#include "wav/plan/join_plan.h"

namespace vorlandix::cli {

// A length of `samples` at the plan's rate: "1.500 s", with the timecode where the recorder
// gives its rate ("1.500 s, 00:00:01:12").
std::string SpanText(const JoinPlan& plan, size_t entry, uint64_t samples);

// One warning for each input that does not follow the one before it on the recorder's clock
// (errors instead when `refuse`). Inputs without a time reference say nothing unless refused.
void ReportContinuity(const JoinPlan& plan, bool refuse, Reporter& reporter);

// The plan: each input in order with its format, frames, duration, start and continuity; the
// output's container, data size and duration; where the kept metadata come from; the cue points.
void PrintPlan(const JoinPlan& plan, const std::string& output, bool json);

// One JSON object for a completed join: the output, its container, data size, frames and
// duration as the file now states them.
void PrintResult(const JoinPlan& plan, const std::string& output);

}  // namespace vorlandix::cli
