#include "wav/chunks/metadata_chunks.h"

#include <algorithm>

#include "support/files/file_io.h"
#include "wav/format/byte_order.h"
#include "wav/format/chunk_writer.h"

namespace vorlandix {
namespace {

constexpr uint32_t kTags[kMetadataChunks] = {FourCc("bext"), FourCc("iXML"), FourCc("LIST")};
constexpr const char* kNames[kMetadataChunks] = {"bext", "iXML", "LIST/INFO"};
static_assert(kMaxKeptChunkBody <= 0x7FFFFFFF, "one read takes a kept body");

bool ReadBody(ByteSource& source, const ChunkSpan& span, std::vector<uint8_t>* body) {
  body->resize(span.size);
  if (source.SeekTo(span.body) != span.body) {
    return false;
  }
  for (uint32_t done = 0; done < span.size;) {
    int32_t n = source.Read(body->data() + done, static_cast<int32_t>(span.size - done));
    if (n <= 0) {
      return false;
    }
    done += static_cast<uint32_t>(n);
  }
  return true;
}

}  // namespace

const char* MetadataChunkName(MetadataChunk kind) {
  return kNames[kind];
}

bool ReadMetadataChunks(ByteSource& source, WavDescription* d, KeptMetadata* kept) {
  FindTrailingMetadata(source, d);
  ChunkWriter writer(&kept->chunks);
  std::vector<uint8_t> body;
  for (int kind = 0; kind < kMetadataChunks; ++kind) {
    const ChunkSpan& span = d->metadata[kind];
    if (span.body == 0) {
      continue;
    }
    if (span.size > kMaxKeptChunkBody) {
      kept->leftOut.push_back({static_cast<MetadataChunk>(kind), span.size});
      continue;
    }
    if (!ReadBody(source, span, &body)) {
      return false;
    }
    writer.Chunk(kTags[kind], body.data(), body.size());
  }
  return true;
}

bool ReadMetadataChunksOf(const char* path, WavDescription* d, KeptMetadata* kept) {
  int fd = FileOpen(path, ReadOnly::kYes);
  if (fd == 0) {
    return false;
  }
  FileSource source(fd, 0, d->fileLength);
  bool read = ReadMetadataChunks(source, d, kept);
  FileClose(fd);
  return read;
}

}  // namespace vorlandix
