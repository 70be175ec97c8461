/*
 * Copies the wanted metadata chunks of an input into one block of bytes. TrailingMetadata says
 * where the bodies lie; ReadMetadataChunks reads the wanted ones in turn and hands them to a
 * ChunkWriter set on the result's chunks. ReadMetadataChunksOf does the same for a path, opening
 * and closing the file around the read.
 */
#include "wav/chunks/metadata_chunks.h"

#include <algorithm>

#include "support/files/file_io.h"
#include "wav/format/byte_order.h"
#include "wav/format/chunk_writer.h"

namespace vorlandix {
namespace {

// Both tables are indexed by MetadataChunk, so their order has to follow the enum's.
constexpr uint32_t kTags[kMetadataChunks] = {FourCc("bext"), FourCc("iXML"), FourCc("LIST")};
constexpr const char* kNames[kMetadataChunks] = {"bext", "iXML", "LIST/INFO"};
static_assert(kMaxKeptChunkBody <= 0x7FFFFFFF, "one read takes a kept body");

bool ReadBody(ByteSource& source, const ChunkSpan& span, std::vector<uint8_t>* body) {
  body->resize(span.size);
  if (source.SeekTo(span.body) != span.body) {
    return false;
  }
  // A read may return fewer bytes than asked, so the loop goes on until the body is full; an error
  // or early end fails it.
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

std::optional<KeptMetadata> ReadMetadataChunks(ByteSource& source, const WavDescription& d,
                                               MetadataKinds kinds) {
  const MetadataSpans spans = TrailingMetadata(source, d);
  KeptMetadata kept;
  ChunkWriter writer(&kept.chunks);
  std::vector<uint8_t> body;
  for (int kind = 0; kind < kMetadataChunks; ++kind) {
    const ChunkSpan& span = spans[kind];
    // A body offset of 0 marks a chunk that was not found.
    if (span.body == 0 || (kinds & (1u << kind)) == 0) {
      continue;
    }
    // An oversized chunk is reported and skipped, whereas a failed read below gives up the chunks
    // already kept as well.
    if (span.size > kMaxKeptChunkBody) {
      kept.leftOut.push_back({static_cast<MetadataChunk>(kind), span.size});
      continue;
    }
    if (!ReadBody(source, span, &body)) {
      return std::nullopt;
    }
    writer.Chunk(kTags[kind], body.data(), body.size());
  }
  return kept;
}

std::optional<KeptMetadata> ReadMetadataChunksOf(const char* path, const WavDescription& d,
                                                 MetadataKinds kinds) {
  int fd = FileOpen(path, ReadOnly::kYes);
  if (fd == 0) {
    return std::nullopt;
  }
  FileSource source(fd, 0, d.fileLength);
  std::optional<KeptMetadata> kept = ReadMetadataChunks(source, d, kinds);
  FileClose(fd);
  return kept;
}

}  // namespace vorlandix
