#pragma once
// A merge decided before anything is written: the tracks in the output's order, the merged
// format, the container and the metadata kept, with what the tracks say of their take. The
// command line makes one from the inputs' descriptions and its options; the merge writer
// carries it out, and the dry run prints it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "wav/chunks/header_writer.h"
#include "wav/chunks/metadata_chunks.h"
#include "wav/format/wav_description.h"
#include "wav/plan/merge_format.h"
#include "wav/plan/output_layout.h"
#include "wav/plan/planned_input.h"
#include "wav/plan/take_family.h"

namespace vorlandix {

struct MergePlan {
  std::vector<PlannedInput> inputs;  // in the output's order, with what each says of its take
  WavDescription format{};           // MergedFormat of the inputs
  // The container, the header for the merged data size and the most data it can state.
  OutputLayout output;
  std::vector<uint8_t> metadata;              // whole chunks between the fmt chunk and the data
  bool keptBext = false;                      // the first input's bext chunk is among them
  bool mergedIxml = false;                    // and an iXML chunk of the merged tracks
  std::vector<LeftOutChunk> metadataLeftOut;  // the first input's, too large to keep
  // A stream (standard output) to write to instead of a file, or -1. A stream takes every byte
  // as it is written: it has no name to give and nothing to flush or delete.
  int streamOutput = -1;
};

struct MergePlanOptions {
  bool setOrder = false;  // FILE_SET_INDEX order instead of the order given
  // The first track's bext chunk, and an iXML chunk that describes the merged tracks.
  bool keepMetadata = false;
  ContainerChoice container = ContainerChoice::kWhenNeeded;
};

enum class MergeFault : uint8_t {
  kNone,
  kFewerThanTwo,
  kDifferent,           // `different` lists the tracks that differ from the first
  kFrameTooLarge,       // the merged frame's bytes would not fit a fmt chunk
  kByteRateTooLarge,    // the merged byte rate would not fit a fmt chunk
  kMetadataUnreadable,  // the first track's metadata chunks cannot be read
};

struct MergeDifferent {
  size_t input;  // in the plan's order
  MergeDifference difference;
};

struct MergeOutcome {
  MergeFault fault = MergeFault::kNone;
  std::vector<MergeDifferent> different;
  uint64_t frameBytes = 0;  // the merged frame's bytes, for kFrameTooLarge
  uint64_t byteRate = 0;    // the merged bytes a second, for kByteRateTooLarge
  // Warnings, by position in the plan: tracks without a FILE_SET_INDEX (with setOrder), and
  // where the tracks are not one whole family of one time reference.
  std::vector<size_t> withoutSetIndex;
  FamilyReport family;
};

// The merge of these usable inputs, with their take's facts as read from them.
MergeOutcome PlanMerge(const std::vector<PlannedInput>& inputs, const MergePlanOptions& options,
                       MergePlan* plan);

}  // namespace vorlandix
