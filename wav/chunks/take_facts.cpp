/*
 * Gathers what a recording says about its take: the start on the sample clock from the bext chunk,
 * and the file set, timecode rate, names and track list from iXML. ReadTakeFacts locates both
 * chunks and fills one TakeFacts; the iXML values come from plain text searches through
 * NextElement. TrackListMatches tells whether the tracks describe a file's channels, and
 * TrackOfChannel then finds one of them. Timecode turns a sample position and a parsed rate into a
 * label.
 */
#include "wav/chunks/take_facts.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "support/files/file_io.h"
#include "wav/format/byte_order.h"

namespace vorlandix {
namespace {

// The bext body's fixed fields before the time reference: description (256), originator (32),
// originator reference (32), origination date (10) and time (8); then the reference's low and
// high 32 bits.
constexpr uint32_t kTimeReferenceAt = 338;
// 338 + 8 = 346: a shorter body does not hold the whole reference and is taken as having none.
constexpr uint32_t kTimeReferenceEnd = kTimeReferenceAt + 8;

bool ReadSpan(ByteSource& source, const ChunkSpan& span, uint32_t size, std::vector<uint8_t>* out) {
  if (source.SeekTo(span.body) != span.body) {
    return false;
  }
  out->resize(size);
  for (uint32_t done = 0; done < size;) {
    int32_t n = source.Read(out->data() + done, static_cast<int32_t>(size - done));
    if (n <= 0) {
      return false;
    }
    done += static_cast<uint32_t>(n);
  }
  return true;
}

bool ReadTimeReference(ByteSource& source, const ChunkSpan& bext, TakeFacts* facts) {
  if (bext.body == 0 || bext.size < kTimeReferenceEnd) {
    return true;
  }
  std::vector<uint8_t> body;
  if (!ReadSpan(source, bext, kTimeReferenceEnd, &body)) {
    return false;
  }
  const uint8_t* at = body.data() + kTimeReferenceAt;
  // The low half comes first: low 0 and high 1 give 4294967296. A reference of 0 is then treated
  // as absent.
  facts->timeReference = LoadLe32(at) | (static_cast<uint64_t>(LoadLe32(at + 4)) << 32);
  facts->hasTimeReference = facts->timeReference != 0;
  return true;
}

// 0 covers whatever is not a whole positive number: "25 fps", "-1" and an empty text all give 0.
uint32_t PositiveNumber(const std::string& text) {
  char* end = nullptr;
  unsigned long value = std::strtoul(text.c_str(), &end, 10);
  bool whole = !text.empty() && *end == '\0' && text[0] != '-' && value <= 0xFFFFFFFFul;
  return whole ? static_cast<uint32_t>(value) : 0;
}

// Rates beyond these are no timecode rate; the bounds keep Timecode's arithmetic in 64 bits.
constexpr uint32_t kMaxRateNumerator = 1000000;
constexpr uint32_t kMaxRateDenominator = 100000;

// "30000/1001", "25/1" or a plain "25"; anything else leaves the rate unknown.
TimecodeRate ParseRate(const std::string& rate, const std::string& flag) {
  TimecodeRate parsed;
  size_t slash = rate.find('/');
  // Without a slash, substr(0, npos) takes the whole text, so 25 becomes 25/1; an empty or
  // malformed half gives 0, which rejects the rate.
  parsed.numerator = PositiveNumber(rate.substr(0, slash));
  parsed.denominator = slash == std::string::npos ? 1 : PositiveNumber(rate.substr(slash + 1));
  if (parsed.numerator == 0 || parsed.denominator == 0 || parsed.numerator > kMaxRateNumerator ||
      parsed.denominator > kMaxRateDenominator) {
    return {};
  }
  parsed.dropFrame = flag == "DF";
  return parsed;
}

// A track list longer than this is not read: no recorder writes one, and a damaged document
// must not make the program hold millions of entries.
constexpr size_t kMostTracks = 4096;

void ParseTrackList(const std::string& xml, TakeFacts* facts) {
  size_t open = xml.find("<TRACK_LIST>");
  if (open == std::string::npos) {
    return;
  }
  std::string list = XmlElementText(xml, "TRACK_LIST");
  // Set on the opening tag alone: a list that is never closed counts as present, with no tracks
  // and a count of 0.
  facts->hasTrackList = true;
  facts->trackCount = PositiveNumber(XmlElementText(list, "TRACK_COUNT"));
  for (const std::string& track : XmlElementTexts(list, "TRACK")) {
    if (facts->tracks.size() == kMostTracks) {
      break;
    }
    facts->tracks.push_back({XmlElementText(track, "CHANNEL_INDEX"),
                             PositiveNumber(XmlElementText(track, "INTERLEAVE_INDEX")),
                             XmlElementText(track, "NAME"), XmlElementText(track, "FUNCTION")});
  }
}

void ParseIxml(const std::string& xml, TakeFacts* facts) {
  facts->hasIxml = true;
  // FILE_SET and SPEED are cut out first so that their inner names are looked up only inside them;
  // PROJECT, SCENE, TAKE and TAPE are taken at their first occurrence anywhere in the document.
  std::string fileSet = XmlElementText(xml, "FILE_SET");
  facts->familyUid = XmlElementText(fileSet, "FAMILY_UID");
  facts->totalFiles = PositiveNumber(XmlElementText(fileSet, "TOTAL_FILES"));
  facts->fileSetIndex = XmlElementText(fileSet, "FILE_SET_INDEX");
  std::string speed = XmlElementText(xml, "SPEED");
  facts->timecodeRate =
      ParseRate(XmlElementText(speed, "TIMECODE_RATE"), XmlElementText(speed, "TIMECODE_FLAG"));
  facts->project = XmlElementText(xml, "PROJECT");
  facts->scene = XmlElementText(xml, "SCENE");
  facts->take = XmlElementText(xml, "TAKE");
  facts->tape = XmlElementText(xml, "TAPE");
  ParseTrackList(xml, facts);
}

bool ReadIxml(ByteSource& source, const ChunkSpan& ixml, TakeFacts* facts) {
  if (ixml.body == 0 || ixml.size > kMaxTakeFactsXml) {
    return true;
  }
  std::vector<uint8_t> body;
  if (!ReadSpan(source, ixml, ixml.size, &body)) {
    return false;
  }
  ParseIxml(std::string(body.begin(), body.end()), facts);
  return true;
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The element <tag>...</tag> found from `from`: its text trimmed of white space, and where the
// search goes on behind it. False when there is none.
bool NextElement(const std::string& xml, const std::string& tag, size_t* from, std::string* text) {
  size_t open = xml.find("<" + tag + ">", *from);
  if (open == std::string::npos) {
    return false;
  }
  size_t begin = open + tag.size() + 2;
  size_t close = xml.find("</" + tag + ">", begin);
  if (close == std::string::npos) {
    return false;
  }
  *from = close + tag.size() + 3;
  // The trimming moves close, which is why *from was set before it. Text of white space alone ends
  // up empty.
  while (begin < close && IsSpace(xml[begin])) {
    ++begin;
  }
  while (close > begin && IsSpace(xml[close - 1])) {
    --close;
  }
  *text = xml.substr(begin, close - begin);
  return true;
}

}  // namespace

std::string XmlElementText(const std::string& xml, const std::string& tag) {
  size_t from = 0;
  std::string text;
  NextElement(xml, tag, &from, &text);
  return text;
}

std::vector<std::string> XmlElementTexts(const std::string& xml, const std::string& tag) {
  std::vector<std::string> texts;
  size_t from = 0;
  for (std::string text; NextElement(xml, tag, &from, &text);) {
    texts.push_back(text);
  }
  return texts;
}

bool TrackListMatches(const TakeFacts& facts, uint32_t channels) {
  if (!facts.hasTrackList || facts.trackCount != channels || facts.tracks.size() != channels) {
    return false;
  }
  // With as many tracks as channels, no index out of range and none repeated, every channel has
  // exactly one track: for two channels the indices 2, 1 pass and 1, 1 do not. Slot 0 stays
  // unused.
  std::vector<bool> seen(channels + 1u, false);
  for (const IxmlTrack& track : facts.tracks) {
    if (track.interleaveIndex == 0 || track.interleaveIndex > channels ||
        seen[track.interleaveIndex]) {
      return false;
    }
    seen[track.interleaveIndex] = true;
  }
  return true;
}

// The pointer leads into facts.tracks, so it is good only while that vector lives unchanged.
const IxmlTrack* TrackOfChannel(const TakeFacts& facts, uint32_t interleave) {
  for (const IxmlTrack& track : facts.tracks) {
    if (track.interleaveIndex == interleave) {
      return &track;
    }
  }
  return nullptr;
}

std::optional<TakeFacts> ReadTakeFacts(ByteSource& source, const WavDescription& d) {
  const MetadataSpans spans = TrailingMetadata(source, d);
  TakeFacts facts;
  // A failed read of either chunk discards the facts of both; an absent chunk just leaves its
  // fields at their defaults.
  if (!ReadTimeReference(source, spans[kBextChunk], &facts) ||
      !ReadIxml(source, spans[kIxmlChunk], &facts)) {
    return std::nullopt;
  }
  return facts;
}

std::optional<TakeFacts> ReadTakeFactsOf(const char* path, const WavDescription& d) {
  int fd = FileOpen(path, ReadOnly::kYes);
  if (fd == 0) {
    return std::nullopt;
  }
  FileSource source(fd, 0, d.fileLength);
  std::optional<TakeFacts> facts = ReadTakeFacts(source, d);
  FileClose(fd);
  return facts;
}

void DescribeWithTakeFacts(const char* path, WavDescription* d, TakeFacts* facts) {
  *facts = {};
  int fd = DescribeWavOpen(path, d);
  if (fd == 0) {
    return;
  }
  // Unfinalized recordings are read too, through the descriptor DescribeWavOpen left open. A
  // failed read shows up as empty facts.
  if (d->problem == WavProblem::kNone || d->problem == WavProblem::kUnfinalized) {
    PositionedSource source(fd, d->fileLength);
    *facts = ReadTakeFacts(source, *d).value_or(TakeFacts{});
  }
  FileClose(fd);
}

std::string Timecode(uint64_t samples, uint32_t sampleRate, const TimecodeRate& rate) {
  if (rate.numerator == 0 || sampleRate == 0) {
    return {};
  }
  // Whole frames since midnight at the true rate; labels count at the nominal rate (30 for
  // 29.97), and drop-frame labels skip two (four at 59.94) numbers each minute but every tenth.
  // The product of samples and rate is formed from whole seconds and the samples left over, so
  // that no term overflows for any rate ParseRate accepts.
  uint64_t nominal = (rate.numerator + rate.denominator - 1) / rate.denominator;
  // Wraps at midnight. The product needs 64 bits: at 96000 Hz a day is 8294400000 samples.
  uint64_t ofDay = samples % (static_cast<uint64_t>(sampleRate) * 86400);
  uint64_t wholeSeconds = ofDay / sampleRate;
  uint64_t leftOver = ofDay % sampleRate;
  // At 48000 Hz and 30000/1001, 2880000 samples are 60 whole seconds, and 1800000 / 1001 gives
  // 1798 frames.
  uint64_t frames =
      (wholeSeconds * rate.numerator + leftOver * rate.numerator / sampleRate) / rate.denominator;
  // The flag counts only at nominal rates that are multiples of 30; at 24 or 25 it is ignored.
  bool drop = rate.dropFrame && nominal % 30 == 0;
  if (drop) {
    uint64_t dropped = nominal / 15;  // 2 at 30, 4 at 60
    uint64_t perTenMinutes = nominal * 600 - dropped * 9;
    uint64_t perMinute = nominal * 60 - dropped;
    uint64_t tens = frames / perTenMinutes;
    uint64_t rest = frames % perTenMinutes;
    // At nominal 30, ten minutes hold 17982 frames: 1800 in the first minute and 1798 in each
    // other. Frame 1800 gains 2 and reads 00:01:00;02; frame 17982 gains 18 and reads 00:10:00;00.
    // The test on rest keeps the unsigned subtraction from wrapping.
    frames += dropped * 9 * tens + (rest > dropped ? dropped * ((rest - dropped) / perMinute) : 0);
  }
  uint64_t seconds = frames / nominal;
  char text[32];
  // Drop-frame labels can run just past the day: at 30000/1001 the day's last frame, 2589410,
  // becomes 2592002, which the % 24 brings back to 00:00:00;02.
  std::snprintf(text, sizeof text, "%02llu:%02llu:%02llu%c%02llu",
                static_cast<unsigned long long>(seconds / 3600 % 24),
                static_cast<unsigned long long>(seconds / 60 % 60),
                static_cast<unsigned long long>(seconds % 60), drop ? ';' : ':',
                static_cast<unsigned long long>(frames % nominal));
  return text;
}

}  // namespace vorlandix
