#pragma once
// One input of a planned join or merge, as every reader of the plan sees it: the dialog's rules
// and the command line fill what they know of the file, the plan adds where it stands in the
// output once the inputs are in their order, and the engine, the dry run and the command line's
// messages read the one record.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "wav/chunks/cue_reader.h"
#include "wav/chunks/metadata_chunks.h"
#include "wav/chunks/take_facts.h"
#include "wav/format/wav_description.h"
#include "wav/plan/continuity.h"

namespace vorlandix {

struct PlannedInput {
  PlannedInput() = default;
  // An input as a list holds it: its name, its recorded size and the descriptor it is open on.
  PlannedInput(std::string name, uint64_t recorded, int descriptor = 0)
      : path(std::move(name)), recordedSize(recorded), fd(descriptor) {}

  std::string path;
  // The data bytes it contributes: for the dialog the size found when it was listed; for the
  // command line what the plan's rule takes of its description.
  uint64_t recordedSize = 0;
  // The descriptor it was described through, kept open by its owner until the output has
  // ended; 0: the engine opens the path itself. Either way the engine describes the file afresh
  // through the descriptor it then reads from.
  int fd = 0;
  // The command line's: its description as it was planned, and what its recorder says of it.
  WavDescription description{};
  TakeFacts facts;
  // Filled by the plan, in the output's order: how it follows the input before it on the
  // recorder's clock, the output frame its data begin at as planned, and the label of the cue
  // point there (empty: the plan has no markers).
  Link continuity;
  uint64_t startFrame = 0;
  std::string cueLabel;
};

// The input's metadata chunks of those kinds (see ReadMetadataChunks), read through the
// descriptor it is open on, else from its path; none when they cannot be read.
std::optional<KeptMetadata> ReadMetadataOf(const PlannedInput& input,
                                           MetadataKinds kinds = kEveryMetadataChunk);

// Its markers (see ReadCuePoints), read the same way; false when they cannot be read.
bool ReadCuesOf(const PlannedInput& input, std::vector<CuePoint>* points);

}  // namespace vorlandix
