#include "wav/cue_chunks.h"

#include "wav/byte_order.h"

namespace vorlandix {
namespace {

class ChunkBytes {
 public:
  explicit ChunkBytes(std::vector<uint8_t>* out) : out_(out) {}

  void Tag(const char (&tag)[5]) { Le32(FourCc(tag)); }
  void Le32(uint32_t v) {
    uint8_t bytes[4];
    StoreLe32(bytes, v);
    out_->insert(out_->end(), bytes, bytes + 4);
  }
  // A chunk header whose size is filled in by End().
  size_t Begin(const char (&tag)[5]) {
    Tag(tag);
    Le32(0);
    return out_->size();
  }
  void End(size_t body) {
    StoreLe32(out_->data() + body - 4, static_cast<uint32_t>(out_->size() - body));
    if ((out_->size() - body) % 2 == 1) {
      out_->push_back(0);
    }
  }
  void Text(const std::string& text) {
    out_->insert(out_->end(), text.begin(), text.end());
    out_->push_back(0);
  }

 private:
  std::vector<uint8_t>* out_;
};

// Each point lies in the data chunk (no playlist, no wave list): its play position and its
// sample offset are both the frame.
void CuePoints(ChunkBytes& b, const std::vector<uint64_t>& frames) {
  size_t body = b.Begin("cue ");
  b.Le32(static_cast<uint32_t>(frames.size()));
  for (size_t i = 0; i < frames.size(); ++i) {
    auto frame = static_cast<uint32_t>(frames[i]);
    b.Le32(static_cast<uint32_t>(i + 1));  // dwName, the point's id
    b.Le32(frame);                         // dwPosition
    b.Tag("data");                         // fccChunk
    b.Le32(0);                             // dwChunkStart
    b.Le32(0);                             // dwBlockStart
    b.Le32(frame);                         // dwSampleOffset
  }
  b.End(body);
}

void Labels(ChunkBytes& b, const std::vector<std::string>& labels) {
  size_t list = b.Begin("LIST");
  b.Tag("adtl");
  for (size_t i = 0; i < labels.size(); ++i) {
    size_t label = b.Begin("labl");
    b.Le32(static_cast<uint32_t>(i + 1));
    b.Text(labels[i]);
    b.End(label);
  }
  b.End(list);
}

}  // namespace

std::vector<uint8_t> CueChunks(const std::vector<uint64_t>& frames,
                               const std::vector<std::string>& labels) {
  std::vector<uint8_t> out;
  ChunkBytes b(&out);
  CuePoints(b, frames);
  Labels(b, labels);
  return out;
}

uint32_t CueChunksSize(const std::vector<std::string>& labels) {
  return static_cast<uint32_t>(CueChunks(std::vector<uint64_t>(labels.size()), labels).size());
}

}  // namespace vorlandix
