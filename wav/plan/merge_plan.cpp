#include "wav/plan/merge_plan.h"

#include "wav/chunks/metadata_chunks.h"
#include "wav/format/byte_order.h"

namespace vorlandix {
namespace {

// The first input's bext and iXML chunks, whole and byte for byte, in that order: the tracks of
// one take share its time reference, and its iXML names the take. Its LIST/INFO stays behind, and
// a chunk too large to keep is left out and said so.
bool ReadMergeMetadata(const char* path, WavDescription* description, MergePlan* plan) {
  KeptMetadata kept;
  if (!ReadMetadataChunksOf(path, description, &kept)) {
    return false;
  }
  const std::vector<uint8_t>& all = kept.chunks;
  // The chunks lie whole one after the other: id, size, body and the pad of an odd body.
  for (size_t at = 0; at + 8 <= all.size();) {
    const uint32_t id = LoadLe32(all.data() + at);
    const uint32_t size = LoadLe32(all.data() + at + 4);
    const size_t whole = 8 + static_cast<size_t>(size) + size % 2;
    if (at + whole > all.size()) {
      return false;
    }
    if (id == FourCc("bext") || id == FourCc("iXML")) {
      plan->metadata.insert(plan->metadata.end(), all.begin() + at, all.begin() + at + whole);
    }
    at += whole;
  }
  for (const LeftOutChunk& chunk : kept.leftOut) {
    if (chunk.kind != kListInfoChunk) {
      plan->metadataLeftOut.push_back(chunk);
    }
  }
  return true;
}

void PutInSetOrder(MergePlan* plan, MergeOutcome* outcome) {
  std::vector<TakeFacts> facts;
  for (const PlanInput& input : plan->inputs) {
    facts.push_back(input.facts);
  }
  std::vector<PlanInput> ordered;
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

OutputHeader PlannedMergeHeader(const MergePlan& plan, HeaderLayout layout) {
  HeaderExtras extras;
  extras.beforeData = plan.metadata;
  return BuildOutputHeader(plan.format, plan.format.dataSize, layout, extras);
}

MergeOutcome PlanMerge(const std::vector<PlanInput>& inputs, const MergePlanOptions& options,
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
  for (const PlanInput& input : plan->inputs) {
    descriptions.push_back(&input.description);
    facts.push_back(input.facts);
    outcome.frameBytes += input.description.blockAlign;
  }
  outcome.family = CheckFamily(facts);
  if (!MergeFits(descriptions)) {
    return Fault(outcome, MergeFault::kFrameTooLarge);
  }
  plan->format = MergedFormat(descriptions);
  if (options.keepMetadata) {
    WavDescription first = plan->inputs.front().description;
    if (!ReadMergeMetadata(plan->inputs.front().path.c_str(), &first, plan)) {
      return Fault(outcome, MergeFault::kMetadataUnreadable);
    }
  }
  bool needed = plan->format.dataSize > MaxRiffData(PlannedMergeHeader(*plan, HeaderLayout::kRiff));
  bool rf64 = options.container == ContainerChoice::kRf64 ||
              (options.container == ContainerChoice::kWhenNeeded && needed);
  plan->layout = rf64 ? HeaderLayout::kRf64 : HeaderLayout::kRiff;
  return outcome;
}

}  // namespace vorlandix
