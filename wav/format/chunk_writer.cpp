/*
 * Appends little-endian fields and chunks to a byte vector; a chunk's size starts as 0 and is
 * patched once its body is in.
 */
#include "wav/format/chunk_writer.h"

namespace vorlandix {

void ChunkWriter::Le16(uint16_t v) {
  uint8_t bytes[2];
  StoreLe16(bytes, v);
  Bytes(bytes, sizeof bytes);
}

void ChunkWriter::Le32(uint32_t v) {
  uint8_t bytes[4];
  StoreLe32(bytes, v);
  Bytes(bytes, sizeof bytes);
}

size_t ChunkWriter::Begin(uint32_t tag) {
  Tag(tag);
  Le32(0);
  return out_->size();
}

void ChunkWriter::End(size_t body) {
  size_t size = out_->size() - body;
  // `body` is an offset, so it stays valid when the vector reallocates.
  StoreLe32(out_->data() + body - 4, static_cast<uint32_t>(size));
  // The stored size excludes the pad: a 3-byte body states 3 and takes 4.
  if (size % 2 == 1) {
    out_->push_back(0);
  }
}

void ChunkWriter::Chunk(uint32_t tag, const uint8_t* body, size_t size) {
  size_t start = Begin(tag);
  Bytes(body, size);
  End(start);
}

}  // namespace vorlandix
