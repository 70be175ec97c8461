/*
 * Reads an input's metadata chunks or cue points through the descriptor it is already open on, or
 * else from its path; a descriptor of 0 stands for none.
 */
#include "wav/plan/planned_input.h"

#include "support/files/file_io.h"
#include "support/io/byte_source.h"

namespace vorlandix {

std::optional<KeptMetadata> ReadMetadataOf(const PlannedInput& input, MetadataKinds kinds) {
  if (input.fd == 0) {
    return ReadMetadataChunksOf(input.path.c_str(), input.description, kinds);
  }
  PositionedSource source(input.fd, input.description.fileLength);
  return ReadMetadataChunks(source, input.description, kinds);
}

bool ReadCuesOf(const PlannedInput& input, std::vector<CuePoint>* points) {
  if (input.fd != 0) {
    PositionedSource source(input.fd, input.description.fileLength);
    return ReadCuePoints(source, input.description, points);
  }
  // This descriptor is opened here, so it is closed below whether or not the read succeeds.
  int fd = FileOpen(input.path.c_str(), ReadOnly::kYes);
  if (fd == 0) {
    return false;
  }
  FileSource source(fd, 0, input.description.fileLength);
  bool read = ReadCuePoints(source, input.description, points);
  FileClose(fd);
  return read;
}

}  // namespace vorlandix
