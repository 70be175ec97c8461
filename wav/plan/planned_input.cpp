#include "wav/plan/planned_input.h"

#include "support/io/byte_source.h"

namespace vorlandix {

std::optional<KeptMetadata> ReadMetadataOf(const PlannedInput& input, MetadataKinds kinds) {
  if (input.fd == 0) {
    return ReadMetadataChunksOf(input.path.c_str(), input.description, kinds);
  }
  PositionedSource source(input.fd, input.description.fileLength);
  return ReadMetadataChunks(source, input.description, kinds);
}

}  // namespace vorlandix
