/*
 * Gathers a file's markers in one walk over its chunks. Points and labels go into separate tables
 * and are joined by cue point id only after the walk, since either chunk may come first. The
 * joined points are then sorted by frame.
 */
#include "wav/chunks/cue_reader.h"

#include <algorithm>
#include <map>

#include "wav/format/byte_order.h"

namespace vorlandix {
namespace {

constexpr uint32_t kCuePointBytes = 24;
constexpr uint32_t kSampleOffsetAt = 20;

void ReadCueBody(const std::vector<uint8_t>& body,
                 std::vector<std::pair<uint32_t, uint64_t>>* ids) {
  if (body.size() < 4) {
    return;
  }
  uint64_t count = LoadLe32(body.data());
  // The stated count is bounded by what the body holds: 28 bytes give one point (4 + 24), however
  // many are claimed.
  for (uint64_t i = 0; i < count && 4 + (i + 1) * kCuePointBytes <= body.size(); ++i) {
    const uint8_t* point = body.data() + 4 + i * kCuePointBytes;
    ids->push_back({LoadLe32(point), LoadLe32(point + kSampleOffsetAt)});
  }
}

// labl sub-chunks: a cue point id, then the label up to its NUL.
void ReadLabels(const std::vector<uint8_t>& body, std::map<uint32_t, std::string>* labels) {
  if (body.size() < 4 || LoadLe32(body.data()) != FourCc("adtl")) {
    return;
  }
  for (size_t at = 4; at + 8 <= body.size();) {
    uint32_t tag = LoadLe32(body.data() + at);
    uint32_t size = LoadLe32(body.data() + at + 4);
    size_t end = at + 8 + size;
    if (end > body.size()) {
      return;
    }
    if (tag == FourCc("labl") && size >= 4) {
      const char* text = reinterpret_cast<const char*>(body.data() + at + 12);
      // The size includes the 4-byte id, so a labl of size 4 has an empty label.
      std::string label(text, size - 4);
      label = label.substr(0, label.find('\0'));
      // emplace keeps the first label when an id is labelled twice.
      labels->emplace(LoadLe32(body.data() + at + 8), label);
    }
    // Sub-chunks begin at even offsets; an odd size is followed by a pad byte.
    at = end + (size & 1);
  }
}

}  // namespace

// The chunks are walked from the first to the last, the data chunk passed over by its stated
// size (ds64's in RF64), so that markers before and behind the data are both found.
bool ReadCuePoints(ByteSource& source, const WavDescription& d, std::vector<CuePoint>* points) {
  std::vector<std::pair<uint32_t, uint64_t>> ids;
  std::map<uint32_t, std::string> labels;
  std::vector<uint8_t> body;
  // Starts behind the 12 bytes of container tag, size and WAVE tag.
  for (int64_t at = 12; at + 8 <= d.fileLength;) {
    uint8_t header[8];
    if (source.SeekTo(at) != at || source.Read(header, 8) != 8) {
      return false;
    }
    uint32_t tag = LoadLe32(header);
    uint64_t size = LoadLe32(header + 4);
    if (at + 8 == d.dataOffset) {
      size = d.dataSize;
    }
    if ((tag == FourCc("cue ") || tag == FourCc("LIST")) && size <= kMaxCueChunkBody &&
        at + 8 + static_cast<int64_t>(size) <= d.fileLength) {
      body.resize(static_cast<size_t>(size));
      if (!ReadAllAt(source, at + 8, body.data(), static_cast<uint32_t>(size))) {
        return false;
      }
      tag == FourCc("cue ") ? ReadCueBody(body, &ids) : ReadLabels(body, &labels);
    }
    at += 8 + static_cast<int64_t>(size) + static_cast<int64_t>(size & 1);
  }
  // The result is touched only now, so a failed read leaves the caller's points as they were.
  points->clear();
  for (const auto& [id, frame] : ids) {
    auto label = labels.find(id);
    points->push_back({frame, label == labels.end() ? std::string() : label->second});
  }
  std::stable_sort(points->begin(), points->end(),
                   [](const CuePoint& a, const CuePoint& b) { return a.frame < b.frame; });
  return true;
}

}  // namespace vorlandix
