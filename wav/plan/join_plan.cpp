/*
 * Turns a list of inputs into a complete join plan: order, sizes, start frames, continuity,
 * metadata, markers and the output header. PlanWideJoin works in stages that feed each other,
 * since sizes place the inputs, and sizes, metadata and labels together determine the header, so
 * the layout is chosen last. DialogJoinPlan takes the sizes its inputs already carry and lays out
 * a RIFF header directly.
 */
#include "wav/plan/join_plan.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "wav/chunks/cue_chunks.h"
#include "wav/chunks/data_placement.h"
#include "wav/chunks/metadata_chunks.h"

namespace vorlandix {
namespace {

// Where the output's data go: see data_placement.h.
int32_t CommonDataOffset(const std::vector<PlannedInput>& inputs) {
  std::vector<DataSpan> spans;
  for (const PlannedInput& input : inputs) {
    spans.push_back({input.description.dataOffset, input.recordedSize});
  }
  return PreferredDataOffset(spans);
}

// Each input's size as the rule takes it, the frame it begins at, and its link to the one
// before it, in the plan's order.
void PlaceInputs(JoinPlan* plan) {
  std::vector<TakeTiming> timings;
  uint64_t start = 0;
  for (PlannedInput& input : plan->inputs) {
    input.recordedSize = plan->rule->DataSize(input.description);
    // Taken before this input's size is added: recorded sizes of 400 and 600 bytes place the
    // inputs at bytes 0 and 400, and the total becomes 1000.
    input.startFrame = FrameCount(plan->format, start);
    start += input.recordedSize;
    timings.push_back({input.facts, FrameCount(input.description, input.recordedSize)});
  }
  plan->estimatedDataSize = start;
  std::vector<Link> links = LinkTakes(timings, plan->format.fmt.sampleRate);
  for (size_t i = 0; i < links.size(); ++i) {
    plan->inputs[i].continuity = links[i];
  }
}

// The recorded sizes already place each point; a point past kMaxCueFrame is refused here,
// before anything is written.
PlanOutcome PlaceCues(const std::function<std::string(const PlannedInput&)>& label,
                      JoinPlan* plan) {
  for (size_t i = 0; i < plan->inputs.size(); ++i) {
    PlannedInput& input = plan->inputs[i];
    // The outcome names the input and its frame. Labels given to earlier inputs stay, but markers
    // remains unset.
    if (input.startFrame > kMaxCueFrame) {
      return {PlanFault::kCueTooFar, i, input.startFrame};
    }
    input.cueLabel = label(input);
  }
  plan->markers = true;
  return {};
}

std::vector<std::string> CueLabels(const JoinPlan& plan) {
  std::vector<std::string> labels;
  for (const PlannedInput& input : plan.inputs) {
    labels.push_back(input.cueLabel);
  }
  return labels;
}

// The header the plan's output gets in a layout.
HeaderFor PlannedHeader(const JoinPlan& plan) {
  // The plan is captured by reference and read when the function is called, so it must outlive the
  // function and have its metadata, labels and sizes filled in by then.
  return [&plan](HeaderLayout layout) {
    HeaderExtras extras;
    extras.beforeData = plan.metadata;
    extras.dataOffsetWanted = plan.dataOffsetWanted;
    extras.afterData = plan.markers ? CueChunksSize(CueLabels(plan)) : 0;
    return plan.rule->Header(plan.format, plan.estimatedDataSize, layout, extras);
  };
}

}  // namespace

void LayOutJoin(JoinPlan* plan, HeaderLayout layout) {
  plan->output = LayoutOf(layout, PlannedHeader(*plan));
}

std::vector<Link> ContinuityOf(const JoinPlan& plan) {
  std::vector<Link> links;
  for (const PlannedInput& input : plan.inputs) {
    links.push_back(input.continuity);
  }
  return links;
}

JoinPlan DialogJoinPlan(std::vector<PlannedInput> inputs, const WavDescription& reference) {
  JoinPlan plan;
  plan.rule = &DialogJoinRule();
  plan.inputs = std::move(inputs);
  // Only the total is computed here; start frames and continuity stay as the inputs brought them.
  for (const PlannedInput& input : plan.inputs) {
    plan.estimatedDataSize += input.recordedSize;
  }
  plan.format = reference;
  LayOutJoin(&plan, HeaderLayout::kRiff);
  return plan;
}

PlanOutcome PlanWideJoin(std::vector<PlannedInput> inputs, const WidePlanOptions& options,
                         JoinPlan* plan) {
  *plan = JoinPlan{};
  plan->rule = &WideJoinRule(options.ignoreLength);
  if (options.orderByTime) {
    // Checked before sorting, so the reported index counts in the caller's order.
    for (size_t i = 0; i < inputs.size(); ++i) {
      if (!inputs[i].facts.hasTimeReference) {
        return {PlanFault::kNoTimeReference, i, 0};
      }
    }
    // Stable, so inputs with equal time references keep the order they were given in.
    std::stable_sort(inputs.begin(), inputs.end(),
                     [](const PlannedInput& a, const PlannedInput& b) {
                       return a.facts.timeReference < b.facts.timeReference;
                     });
  }
  plan->inputs = std::move(inputs);
  if (plan->inputs.empty()) {
    return {};  // the engine refuses a join of no inputs
  }
  // After a sort by time this is the earliest take. Its format becomes the output's, and its
  // metadata is what is kept.
  const PlannedInput& first = plan->inputs.front();
  plan->format = first.description;
  // Has to come before the data offset and the cues, which read the recorded sizes and start
  // frames it sets.
  PlaceInputs(plan);
  plan->dataOffsetWanted = CommonDataOffset(plan->inputs);
  if (options.keepMetadata) {
    std::optional<KeptMetadata> kept = ReadMetadataOf(first);
    if (!kept) {
      return {PlanFault::kMetadataUnreadable, 0, 0};
    }
    plan->metadata = std::move(kept->chunks);
    plan->metadataLeftOut = std::move(kept->leftOut);
    plan->metadataFrom = 0;
  }
  // An empty function means that no markers are wanted.
  if (options.cueLabel) {
    PlanOutcome placed = PlaceCues(options.cueLabel, plan);
    if (placed.fault != PlanFault::kNone) {
      return placed;
    }
  }
  // Decided from the sizes the inputs state and the chunks added.
  plan->output = ChooseLayout(options.container, plan->estimatedDataSize, PlannedHeader(*plan));
  return {};
}

}  // namespace vorlandix
