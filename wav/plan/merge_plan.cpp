/*
 * Plans the merge of several tracks into one file, step by step, and stops at the first step that
 * fails. PlanMerge copies the inputs into the plan, sorts them if asked, and from then on works by
 * position in that order, so positions in the outcome count there and not in the caller's list.
 * Comparison and fit come before the merged format, which relies on both; the metadata come before
 * the layout, because the header contains them. On a fault the plan may be left partly filled, and
 * the outcome keeps the warnings gathered so far.
 */
#include "wav/plan/merge_plan.h"

#include <optional>
#include <string>
#include <utility>

#include "wav/chunks/ixml_writer.h"
#include "wav/chunks/metadata_chunks.h"
#include "wav/format/byte_order.h"
#include "wav/format/chunk_writer.h"

namespace vorlandix {
namespace {

// The first input's bext chunk, whole and byte for byte: the tracks of one take share its time
// reference. Where the inputs have iXML, a document that describes the merged file, made from the
// first input's (see ixml_writer.h). Its LIST/INFO stays behind, and a chunk too large to keep
// is left out and said so.
bool ReadMergeMetadata(const FamilyReport& family, MergePlan* plan) {
  std::optional<KeptMetadata> kept = ReadMetadataOf(plan->inputs.front(), kBextAndIxml);
  if (!kept) {
    return false;
  }
  const std::vector<uint8_t>& all = kept->chunks;
  std::string base;
  // The chunks lie whole one after the other: id, size, body and the pad of an odd body.
  for (size_t at = 0; at + 8 <= all.size();) {
    const uint32_t id = LoadLe32(all.data() + at);
    const uint32_t size = LoadLe32(all.data() + at + 4);
    // A body of 5 bytes takes 8 + 5 + 1 = 14; the size field itself does not count the pad.
    const size_t whole = 8 + static_cast<size_t>(size) + size % 2;
    if (at + whole > all.size()) {
      return false;
    }
    if (id == FourCc("bext")) {
      plan->metadata.insert(plan->metadata.end(), all.begin() + at, all.begin() + at + whole);
      plan->keptBext = true;
    } else if (id == FourCc("iXML")) {
      // The text is held back rather than copied: MergedIxml gets it as the base of the new
      // document, and base stays empty if the first input has none.
      base.assign(all.begin() + at + 8, all.begin() + at + 8 + size);
    }
    at += whole;
  }
  plan->metadataLeftOut = std::move(kept->leftOut);
  std::vector<const TakeFacts*> facts;
  std::vector<uint32_t> channels;
  bool anyIxml = false;
  for (const PlannedInput& input : plan->inputs) {
    facts.push_back(&input.facts);
    channels.push_back(input.description.fmt.channels);
    anyIxml = anyIxml || input.facts.hasIxml;
  }
  if (anyIxml) {
    // familyInput can index plan->inputs because PlanMerge lists the family's members in the
    // plan's order.
    const std::string uid =
        family.hasFamily ? plan->inputs[family.familyInput].facts.familyUid : std::string();
    const std::string xml = MergedIxml(base, MergedTracks(facts, channels), uid);
    ChunkWriter(&plan->metadata)
        .Chunk(FourCc("iXML"), reinterpret_cast<const uint8_t*>(xml.data()), xml.size());
    plan->mergedIxml = true;
  }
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
    // The position noted is the one in the new order, which is why it is taken after the push.
    if (ordered.back().facts.fileSetIndex.empty()) {
      outcome->withoutSetIndex.push_back(ordered.size() - 1);
    }
  }
  plan->inputs = ordered;
}

bool Compare(const MergePlan& plan, MergeOutcome* outcome) {
  const WavDescription& first = plan.inputs.front().description;
  // Every differing track is recorded, so one run reports them all.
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
  // The descriptions point into plan->inputs, so they are taken only after PutInSetOrder has
  // replaced that vector's contents.
  std::vector<const WavDescription*> descriptions;
  std::vector<FamilyMember> members;
  for (const PlannedInput& input : plan->inputs) {
    descriptions.push_back(&input.description);
    members.push_back({input.facts, input.description.fmt.channels});
  }
  outcome.family = CheckFamily(members);
  // Set before the fit is judged, so that a fault carries the numbers that caused it.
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
    if (!ReadMergeMetadata(outcome.family, plan)) {
      return Fault(outcome, MergeFault::kMetadataUnreadable);
    }
  }
  // The header function may run twice, for RIFF and then for RF64. Metadata take room from the
  // data in a RIFF file, so they must be complete by now.
  plan->output =
      ChooseLayout(options.container, plan->format.dataSize, [plan](HeaderLayout layout) {
        HeaderExtras extras;
        extras.beforeData = plan->metadata;
        return BuildOutputHeader(plan->format, plan->format.dataSize, layout, extras);
      });
  return outcome;
}

}  // namespace vorlandix
