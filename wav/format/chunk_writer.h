#pragma once
// The one writer of chunk bytes: the output header, the markers behind the data and the kept
// metadata are all laid down through it, as RIFF asks: a tag, a 32-bit body size, the body, and
// a zero pad byte behind an odd body.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "wav/format/byte_order.h"

namespace vorlandix {

class ChunkWriter {
 public:
  // Appends to *out, which must outlive the writer.
  explicit ChunkWriter(std::vector<uint8_t>* out) : out_(out) {}

  void Tag(uint32_t tag) { Le32(tag); }
  void Tag(const char (&tag)[5]) { Le32(FourCc(tag)); }
  void Le16(uint16_t v);
  void Le32(uint32_t v);
  void Bytes(const uint8_t* p, size_t n) { out_->insert(out_->end(), p, p + n); }
  void Zeros(size_t n) { out_->insert(out_->end(), n, 0); }
  size_t size() const { return out_->size(); }

  // A chunk header whose size End() fills in; returns where the body begins.
  size_t Begin(uint32_t tag);
  size_t Begin(const char (&tag)[5]) { return Begin(FourCc(tag)); }
  // Ends the chunk whose body began at `body`: its size is what was written since (below
  // 4 GiB), and an odd body gets its pad byte.
  void End(size_t body);
  // A whole chunk: header, body, pad byte.
  void Chunk(uint32_t tag, const uint8_t* body, size_t size);

 private:
  std::vector<uint8_t>* out_;
};

// The bytes a chunk with a body of `size` bytes takes: header, body, pad byte.
constexpr uint64_t WholeChunkSize(uint64_t size) {
  return 8 + size + size % 2;
}

}  // namespace vorlandix
