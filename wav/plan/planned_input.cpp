#include "wav/plan/planned_input.h"

#include "support/io/byte_source.h"

namespace vorlandix {

bool ReadMetadataOf(const PlannedInput& input, KeptMetadata* kept) {
  WavDescription description = input.description;
  if (input.fd == 0) {
    return ReadMetadataChunksOf(input.path.c_str(), &description, kept);
  }
  PositionedSource source(input.fd, description.fileLength);
  return ReadMetadataChunks(source, &description, kept);
}

}  // namespace vorlandix
