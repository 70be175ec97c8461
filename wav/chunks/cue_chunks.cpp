#include "wav/chunks/cue_chunks.h"

#include "wav/format/chunk_writer.h"

namespace vorlandix {
namespace {

// A cue point: id, position, chunk, chunk start, block start, sample offset.
constexpr uint64_t kCuePointBytes = 24;

// Each point lies in the data chunk (no playlist, no wave list): its play position and its
// sample offset are both the frame.
void CuePoints(ChunkWriter& b, const std::vector<uint64_t>& frames) {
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

// A point without a label (one a split carries over from a file that gave it none) gets no
// labl.
void Labels(ChunkWriter& b, const std::vector<std::string>& labels) {
  size_t list = b.Begin("LIST");
  b.Tag("adtl");
  for (size_t i = 0; i < labels.size(); ++i) {
    if (labels[i].empty()) {
      continue;
    }
    size_t label = b.Begin("labl");
    b.Le32(static_cast<uint32_t>(i + 1));
    b.Bytes(reinterpret_cast<const uint8_t*>(labels[i].data()), labels[i].size());
    b.Zeros(1);  // the text's terminating NUL
    b.End(label);
  }
  b.End(list);
}

}  // namespace

std::vector<uint8_t> CueChunks(const std::vector<uint64_t>& frames,
                               const std::vector<std::string>& labels) {
  std::vector<uint8_t> out;
  ChunkWriter b(&out);
  CuePoints(b, frames);
  Labels(b, labels);
  return out;
}

uint64_t CueChunksSize(const std::vector<std::string>& labels) {
  uint64_t cue = WholeChunkSize(4 + kCuePointBytes * labels.size());
  uint64_t list = 4;  // "adtl"
  for (const std::string& label : labels) {
    list += label.empty() ? 0 : WholeChunkSize(4 + static_cast<uint64_t>(label.size()) + 1);
  }
  return cue + WholeChunkSize(list);
}

}  // namespace vorlandix
