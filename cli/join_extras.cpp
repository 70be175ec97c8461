#include "cli/join_extras.h"

#include "cli/system_names.h"
#include "wav/cue_chunks.h"
#include "wav/metadata_chunks.h"

namespace vorlandix::cli {
namespace {

// The length of the UTF-8 sequence that starts at text[at], or 0 when none does: overlong
// forms, surrogates and code points beyond U+10FFFF are no sequence.
size_t Utf8SequenceAt(const std::string& text, size_t at) {
  auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  uint8_t lead = byte(at);
  if (lead < 0x80) {
    return 1;
  }
  size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                  : lead >= 0xE0 && lead <= 0xEF ? 3
                  : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                 : 0;
  if (length == 0 || at + length > text.size()) {
    return 0;
  }
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) {
      return 0;
    }
  }
  uint8_t second = byte(at + 1);
  bool overlongOrSurrogate = (lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
                             (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F);
  return overlongOrSurrogate ? 0 : length;
}

// A label is read as UTF-8 by every editor: a byte of a native name that is no part of a UTF-8
// sequence shows as U+FFFD.
std::string ValidUtf8(const std::string& text) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    size_t length = Utf8SequenceAt(text, at);
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      ++at;
    } else {
      out.append(text, at, length);
      at += length;
    }
  }
  return out;
}

// Refused before anything is written: the recorded sizes already place a point too far.
bool AddCueLabels(Reporter& reporter, JoinRequest* request) {
  uint64_t start = 0;
  for (const JoinEntry& entry : request->entries) {
    uint64_t frame = FrameCount(request->wide.format, start);
    if (frame > kMaxCueFrame) {
      reporter.Error(Msg::kCueTooFar, entry.path.c_str(), static_cast<unsigned long long>(frame));
      return false;
    }
    request->wide.cueLabels.push_back(ValidUtf8(NameLabel(entry.path)));
    start += entry.recordedSize;
  }
  return true;
}

// The first input's chunks, each of at most kMaxKeptChunkBody bytes; a larger one is named and
// left out, and the join goes on without it.
bool AddMetadata(Reporter& reporter, JoinRequest* request) {
  const char* first = request->entries.front().path.c_str();
  KeptMetadata kept;
  if (!ReadMetadataChunksOf(first, &request->wide.format, &kept)) {
    reporter.Error(Msg::kNotUsable, first, reporter.Format(Msg::kReasonUnreadable).c_str());
    return false;
  }
  for (const LeftOutChunk& chunk : kept.leftOut) {
    reporter.Note(Msg::kMetadataLeftOut, first, MetadataChunkName(chunk.kind),
                  static_cast<unsigned long long>(chunk.size), unsigned{kMaxKeptChunkBody});
  }
  request->wide.metadata = std::move(kept.chunks);
  return true;
}

}  // namespace

bool AddJoinExtras(const Options& options, Reporter& reporter, JoinRequest* request) {
  if (options.keepMetadata && !AddMetadata(reporter, request)) {
    return false;
  }
  return !options.cue || AddCueLabels(reporter, request);
}

}  // namespace vorlandix::cli
