#include "wav/plan/join_plan.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "wav/chunks/cue_chunks.h"
#include "wav/chunks/data_placement.h"
#include "wav/chunks/metadata_chunks.h"

namespace vorlandix {
namespace {

// Where the output's data go: see data_placement.h.
int32_t CommonDataOffset(const std::vector<PlanInput>& inputs, const JoinPlan& plan) {
  std::vector<DataSpan> spans;
  for (size_t i = 0; i < inputs.size(); ++i) {
    spans.push_back({inputs[i].description.dataOffset, plan.entries[i].recordedSize});
  }
  return PreferredDataOffset(spans);
}

// The recorded sizes already place each point; a point past kMaxCueFrame is refused here,
// before anything is written.
PlanOutcome PlaceCues(const std::vector<std::string>& labels, JoinPlan* plan) {
  uint64_t start = 0;
  for (size_t i = 0; i < plan->entries.size(); ++i) {
    uint64_t frame = FrameCount(plan->format, start);
    if (frame > kMaxCueFrame) {
      return {PlanFault::kCueTooFar, i, frame};
    }
    start += plan->entries[i].recordedSize;
  }
  plan->cueLabels = labels;
  return {};
}

}  // namespace

OutputHeader PlannedHeader(const JoinPlan& plan, uint64_t dataSize) {
  HeaderExtras extras;
  extras.beforeData = plan.metadata;
  extras.dataOffsetWanted = plan.dataOffsetWanted;
  extras.afterData = plan.cueLabels.empty() ? 0 : CueChunksSize(plan.cueLabels);
  return plan.rule->Header(plan.format, dataSize, plan.layout, extras);
}

uint64_t PlannedDataLimit(const JoinPlan& plan) {
  if (plan.layout == HeaderLayout::kRf64) {
    return std::numeric_limits<uint64_t>::max();
  }
  return MaxRiffData(PlannedHeader(plan, plan.estimatedDataSize));
}

JoinPlan DialogJoinPlan(std::vector<JoinEntry> entries, const WavDescription& reference) {
  JoinPlan plan;
  plan.rule = &DialogJoinRule();
  plan.entries = std::move(entries);
  for (const JoinEntry& entry : plan.entries) {
    plan.estimatedDataSize += entry.recordedSize;
  }
  plan.format = reference;
  return plan;
}

PlanOutcome PlanWideJoin(std::vector<PlanInput> inputs, const WidePlanOptions& options,
                         JoinPlan* plan) {
  *plan = JoinPlan{};
  plan->rule = &WideJoinRule(options.ignoreLength);
  if (options.orderByTime) {
    for (size_t i = 0; i < inputs.size(); ++i) {
      if (!inputs[i].facts.hasTimeReference) {
        return {PlanFault::kNoTimeReference, i, 0};
      }
    }
    std::stable_sort(inputs.begin(), inputs.end(), [](const PlanInput& a, const PlanInput& b) {
      return a.facts.timeReference < b.facts.timeReference;
    });
  }
  std::vector<TakeTiming> timings;
  for (const PlanInput& input : inputs) {
    uint64_t size = plan->rule->DataSize(input.description);
    plan->entries.push_back({input.path, size, input.fd});
    plan->estimatedDataSize += size;
    plan->described.push_back(input.description);
    plan->takes.push_back(input.facts);
    timings.push_back({input.facts, FrameCount(input.description, size)});
  }
  if (inputs.empty()) {
    return {};  // the engine refuses a join of fewer than two entries
  }
  plan->continuity = LinkTakes(timings, inputs.front().description.sampleRate);
  plan->format = inputs.front().description;
  plan->dataOffsetWanted = CommonDataOffset(inputs, *plan);
  if (options.keepMetadata) {
    KeptMetadata kept;
    if (!ReadMetadataChunksOf(inputs.front().path.c_str(), &plan->format, &kept)) {
      return {PlanFault::kMetadataUnreadable, 0, 0};
    }
    plan->metadata = std::move(kept.chunks);
    plan->metadataLeftOut = std::move(kept.leftOut);
    plan->metadataFrom = 0;
  }
  if (!options.cueLabels.empty()) {
    PlanOutcome placed = PlaceCues(options.cueLabels, plan);
    if (placed.fault != PlanFault::kNone) {
      return placed;
    }
  }
  // Decided from the sizes the inputs state and the chunks added.
  bool needed = plan->estimatedDataSize > PlannedDataLimit(*plan);
  bool rf64 = options.container == ContainerChoice::kRf64 ||
              (options.container == ContainerChoice::kWhenNeeded && needed);
  plan->layout = rf64 ? HeaderLayout::kRf64 : HeaderLayout::kRiff;
  return {};
}

}  // namespace vorlandix
