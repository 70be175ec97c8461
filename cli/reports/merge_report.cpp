#include "cli/reports/merge_report.h"

#include <string>

namespace vorlandix::cli {
namespace {

std::string IndexList(const std::vector<std::string>& indexes) {
  std::string list;
  for (const std::string& index : indexes) {
    list += (list.empty() ? "" : ", ") + index;
  }
  return list;
}

void ReportFamily(const MergePlan& plan, const FamilyReport& report, Reporter& reporter) {
  const std::vector<PlanInput>& inputs = plan.inputs;
  const PlanInput& family = inputs[report.familyInput];
  const char* uid = family.facts.familyUid.c_str();
  for (const IncompleteSet& set : report.incomplete) {
    reporter.Warn(Msg::kFileSetIncomplete, uid, unsigned{inputs[set.firstInput].facts.totalFiles},
                  static_cast<unsigned long long>(set.indexes.size()),
                  IndexList(set.indexes).c_str());
  }
  for (size_t i : report.otherFamily) {
    reporter.Warn(Msg::kOtherFamily, inputs[i].path.c_str(), inputs[i].facts.familyUid.c_str(), uid,
                  family.path.c_str());
  }
  for (const SameIndex& same : report.sameIndex) {
    reporter.Warn(Msg::kSameSetIndex, inputs[same.first].path.c_str(),
                  inputs[same.second].path.c_str(), inputs[same.first].facts.fileSetIndex.c_str(),
                  uid);
  }
  for (const SameTrack& same : report.sameTrack) {
    std::string track =
        reporter.Format(same.named ? Msg::kTrackNamed : Msg::kTrackChannel, same.track.c_str());
    reporter.Warn(Msg::kSameTrack, inputs[same.first].path.c_str(),
                  inputs[same.second].path.c_str(), track.c_str());
  }
}

}  // namespace

void ReportMergeWarnings(const MergePlan& plan, const MergeOutcome& outcome, Reporter& reporter) {
  const std::vector<PlanInput>& inputs = plan.inputs;
  // A chunk too large to keep is left out; the merge goes on without it.
  for (const LeftOutChunk& chunk : plan.metadataLeftOut) {
    reporter.Warn(Msg::kMetadataLeftOut, inputs.front().path.c_str(), MetadataChunkName(chunk.kind),
                  static_cast<unsigned long long>(chunk.size), unsigned{kMaxKeptChunkBody});
  }
  for (size_t i : outcome.withoutSetIndex) {
    reporter.Warn(Msg::kNoSetIndex, inputs[i].path.c_str());
  }
  const FamilyReport& report = outcome.family;
  if (report.hasFamily) {
    ReportFamily(plan, report, reporter);
  }
  for (size_t i : report.otherTime) {
    const PlanInput& timed = inputs[report.timeInput];
    reporter.Warn(Msg::kTimeReferenceDiffers, inputs[i].path.c_str(),
                  static_cast<unsigned long long>(inputs[i].facts.timeReference),
                  timed.path.c_str(), static_cast<unsigned long long>(timed.facts.timeReference));
  }
}

}  // namespace vorlandix::cli
