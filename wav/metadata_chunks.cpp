/*
 * Copies the metadata chunks that a WavDescription locates, writing each chunk header anew from
 * its tag and size and reading only the body from the file. The path variant opens the file, lends
 * it to the other function as a source and closes it on success and failure alike.
 */
#include "wav/metadata_chunks.h"

#include <algorithm>

#include "support/file_io.h"
#include "wav/byte_order.h"

namespace vorlandix {
namespace {

// Must stay in step with the index order of WavDescription::metadata; it is also the output order.
constexpr uint32_t kTags[kMetadataChunks] = {FourCc("bext"), FourCc("iXML"), FourCc("LIST")};
// Bodies are read in steps that a 32-bit read count holds.
constexpr uint32_t kReadStep = 1u << 20;

bool ReadBody(ByteSource& source, const ChunkSpan& span, uint8_t* out) {
  if (source.SeekTo(span.body) != span.body) {
    return false;
  }
  for (uint32_t done = 0; done < span.size;) {
    auto want = static_cast<int32_t>(std::min(span.size - done, kReadStep));
    int32_t n = source.Read(out + done, want);
    if (n <= 0) {
      return false;
    }
    done += static_cast<uint32_t>(n);
  }
  return true;
}

}  // namespace

bool ReadMetadataChunks(ByteSource& source, WavDescription* d, std::vector<uint8_t>* chunks) {
  FindTrailingMetadata(source, d);
  for (int kind = 0; kind < kMetadataChunks; ++kind) {
    const ChunkSpan& span = d->metadata[kind];
    // A body offset of zero marks a chunk the file does not have.
    if (span.body == 0) {
      continue;
    }
    size_t at = chunks->size();
    // The zero fill supplies the pad: a 5-byte body gets 14 bytes, the last left at 0.
    chunks->resize(at + 8 + span.size + span.size % 2, 0);
    StoreLe32(chunks->data() + at, kTags[kind]);
    StoreLe32(chunks->data() + at + 4, span.size);
    if (!ReadBody(source, span, chunks->data() + at + 8)) {
      return false;
    }
  }
  return true;
}

bool ReadMetadataChunksOf(const char* path, WavDescription* d, std::vector<uint8_t>* chunks) {
  int fd = FileOpen(path, 1);
  if (fd == 0) {
    return false;
  }
  FileSource source(fd, 0, d->fileLength);
  bool read = ReadMetadataChunks(source, d, chunks);
  FileClose(fd);
  return read;
}

}  // namespace vorlandix
