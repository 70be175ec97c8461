#include "wav/plan/merge_plan.h"

#include <optional>
#include <utility>

#include "wav/chunks/metadata_chunks.h"

namespace vorlandix {
namespace {

// The first input's bext and iXML chunks, whole and byte for byte, in that order: the tracks of
// one take share its time reference, and its iXML names the take. Its LIST/INFO stays behind, and
// a chunk too large to keep is left out and said so.
bool ReadMergeMetadata(const PlannedInput& first, MergePlan* plan) {
  std::optional<KeptMetadata> kept = ReadMetadataOf(first, kBextAndIxml);
  if (!kept) {
    return false;
  }
  plan->metadata = std::move(kept->chunks);
  plan->metadataLeftOut = std::move(kept->leftOut);
  return true;
}

void PutInSetOrder(MergePlan* plan, MergeOutcome* outcome) {
  std::vector<TakeFacts> facts;
  for (const PlannedInput& input : plan->inputs) {
    facts.push_back(input.facts);
  }
  std::vector<PlannedInput> ordered;
  for (size_t i : SetOrder(facts)) {
    ordered.push_back(plan->inputs[i]);
    if (ordered.back().facts.fileSetIndex == 0) {
      outcome->withoutSetIndex.push_back(ordered.size() - 1);
    }
  }
  plan->inputs = ordered;
}

bool Compare(const MergePlan& plan, MergeOutcome* outcome) {
  const WavDescription& first = plan.inputs.front().description;
  for (size_t i = 1; i < plan.inputs.size(); ++i) {
    MergeDifference difference = MergeDifferenceOf(first, plan.inputs[i].description);
    if (difference != MergeDifference::kNone) {
      outcome->different.push_back({i, difference});
    }
  }
  return outcome->different.empty();
}

MergeOutcome Fault(MergeOutcome outcome, MergeFault fault) {
  outcome.fault = fault;
  return outcome;
}

}  // namespace

MergeOutcome PlanMerge(const std::vector<PlannedInput>& inputs, const MergePlanOptions& options,
                       MergePlan* plan) {
  MergeOutcome outcome;
  if (inputs.size() < 2) {
    return Fault(outcome, MergeFault::kFewerThanTwo);
  }
  plan->inputs = inputs;
  if (options.setOrder) {
    PutInSetOrder(plan, &outcome);
  }
  if (!Compare(*plan, &outcome)) {
    return Fault(outcome, MergeFault::kDifferent);
  }
  std::vector<const WavDescription*> descriptions;
  std::vector<TakeFacts> facts;
  for (const PlannedInput& input : plan->inputs) {
    descriptions.push_back(&input.description);
    facts.push_back(input.facts);
  }
  outcome.family = CheckFamily(facts);
  outcome.frameBytes = MergedFrameBytes(descriptions);
  outcome.byteRate = MergedByteRate(descriptions);
  switch (CheckMergeFit(descriptions)) {
    case MergeFit::kFits:
      break;
    case MergeFit::kByteRateTooLarge:
      return Fault(outcome, MergeFault::kByteRateTooLarge);
    case MergeFit::kFrameTooLarge:
      return Fault(outcome, MergeFault::kFrameTooLarge);
  }
  plan->format = MergedFormat(descriptions);
  if (options.keepMetadata) {
    if (!ReadMergeMetadata(plan->inputs.front(), plan)) {
      return Fault(outcome, MergeFault::kMetadataUnreadable);
    }
  }
  plan->output =
      ChooseLayout(options.container, plan->format.dataSize, [plan](HeaderLayout layout) {
        HeaderExtras extras;
        extras.beforeData = plan->metadata;
        return BuildOutputHeader(plan->format, plan->format.dataSize, layout, extras);
      });
  return outcome;
}

}  // namespace vorlandix
