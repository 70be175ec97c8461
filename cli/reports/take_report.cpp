/*
 * Words the facts that a recorder stores about a take, as indented text lines or as JSON fields.
 * Both forms draw on the same small helpers for rate, timecode and time of day. An empty string, a
 * zero count or a zero rate numerator stands for "not given": text leaves the item out or prints a
 * placeholder, and JSON writes null. These functions only build strings and leave the printing to
 * their callers.
 */
#include "cli/reports/take_report.h"

#include <cinttypes>

#include "cli/reports/text/json.h"

namespace vorlandix::cli {
namespace {

// The rate stays a fraction because some rates have no exact decimal form: 30000 and 1001 give
// "30000/1001".
std::string RateText(const TimecodeRate& rate) {
  return Printf("%u/%u", unsigned{rate.numerator}, unsigned{rate.denominator});
}

std::string StartTimecode(const TakeFacts& facts, const WavDescription& d) {
  return facts.hasTimeReference
             ? Timecode(facts.timeReference, d.fmt.sampleRate, facts.timecodeRate)
             : std::string();
}

// "project Feature, scene 12A, take 3, tape 261220", of those the file names.
std::string TakeNames(const TakeFacts& facts) {
  // Pointers to the strings avoid copies and are valid only while `facts` lives. The order here is
  // the order in the line.
  const std::pair<const char*, const std::string*> names[] = {{"project", &facts.project},
                                                              {"scene", &facts.scene},
                                                              {"take", &facts.take},
                                                              {"tape", &facts.tape}};
  std::string text;
  for (const auto& [label, value] : names) {
    if (!value->empty()) {
      text += (text.empty() ? "" : ", ") + std::string(label) + " " + *value;
    }
  }
  return text;
}

// "Boom (channel 1), Lav (channel 2, MID)": each track's name, its recorder channel and function.
std::string TrackNames(const TakeFacts& facts) {
  std::string text;
  for (const IxmlTrack& track : facts.tracks) {
    std::string about = track.channelIndex.empty() ? "" : "channel " + track.channelIndex;
    if (!track.function.empty()) {
      about += (about.empty() ? "" : ", ") + track.function;
    }
    // A track without a name still gets its place in the list, and the brackets go when it has
    // neither channel nor function.
    text += (text.empty() ? "" : ", ") + (track.name.empty() ? "(unnamed)" : track.name) +
            (about.empty() ? "" : " (" + about + ")");
  }
  return text;
}

std::string JsonText(const std::string& text) {
  return text.empty() ? "null" : JsonString(text);
}

std::string JsonTracks(const TakeFacts& facts) {
  // null says that the file has no track list; a list without entries gives "[]" instead.
  if (!facts.hasTrackList) {
    return "null";
  }
  std::string list = "[";
  for (const IxmlTrack& track : facts.tracks) {
    // A size of 1 means that only the opening bracket is there, so the first entry gets no comma.
    // An interleaveIndex of 0 counts as not given and becomes null.
    list +=
        (list.size() == 1 ? "" : ",") + std::string("{\"channelIndex\":") +
        JsonText(track.channelIndex) + ",\"interleaveIndex\":" +
        (track.interleaveIndex == 0 ? std::string("null") : std::to_string(track.interleaveIndex)) +
        ",\"name\":" + JsonText(track.name) + ",\"function\":" + JsonText(track.function) + "}";
  }
  return list + "]";
}

}  // namespace

// One known field is enough for an object: an index of "2" alone gives null for uid and
// totalFiles, and the index is kept.
std::string JsonFamily(const TakeFacts& facts) {
  if (facts.familyUid.empty() && facts.fileSetIndex.empty() && facts.totalFiles == 0) {
    return "null";
  }
  return "{\"uid\":" + JsonText(facts.familyUid) + ",\"index\":" + JsonText(facts.fileSetIndex) +
         ",\"totalFiles\":" +
         (facts.totalFiles == 0 ? std::string("null") : std::to_string(facts.totalFiles)) + "}";
}

std::string TimeOfDay(uint64_t samples, uint32_t sampleRate) {
  if (sampleRate == 0) {
    return {};
  }
  // A reference of a day or more wraps round at midnight. The product is made in 64 bits because
  // 96000 * 86400 is 8294400000, too much for 32. At 48000 Hz, 1814424000 samples are 37800
  // seconds and 24000 samples over, which prints as 10:30:00.500.
  uint64_t ofDay = samples % (uint64_t{sampleRate} * 86400);
  uint64_t seconds = ofDay / sampleRate;
  // The multiplication comes before the division, or each fraction of a second would become 0. The
  // result is cut, not rounded, so 47999 samples at 48000 Hz give 999 and the field keeps to three
  // digits.
  uint64_t millis = ofDay % sampleRate * 1000 / sampleRate;
  return Printf("%02" PRIu64 ":%02" PRIu64 ":%02" PRIu64 ".%03" PRIu64, seconds / 3600,
                seconds / 60 % 60, seconds % 60, millis);
}

// Each fact adds its line only where it is given, so a file without any yields an empty vector.
std::vector<std::string> TakeLines(const TakeFacts& facts, const WavDescription& d) {
  std::vector<std::string> lines;
  if (facts.hasTimeReference) {
    lines.push_back(
        Printf("  time reference: %" PRIu64 " samples (%s at %" PRIu32 " Hz)", facts.timeReference,
               TimeOfDay(facts.timeReference, d.fmt.sampleRate).c_str(), d.fmt.sampleRate));
  }
  // The rate is worth showing without a start: with no timecode to print, the line reads
  // "timecode: at 25/1 fps".
  if (facts.timecodeRate.numerator != 0) {
    std::string start = StartTimecode(facts, d);
    lines.push_back("  timecode: " + (start.empty() ? std::string() : start + " ") + "at " +
                    RateText(facts.timecodeRate) + " fps" +
                    (facts.timecodeRate.dropFrame ? " drop frame" : ""));
  }
  if (std::string names = TakeNames(facts); !names.empty()) {
    lines.push_back("  take: " + names);
  }
  // A total alone makes no line here, although JsonFamily would still write an object for it.
  if (!facts.familyUid.empty() || !facts.fileSetIndex.empty()) {
    lines.push_back("  file set: " + (facts.familyUid.empty() ? "(no family)" : facts.familyUid) +
                    ", file " + (facts.fileSetIndex.empty() ? "?" : facts.fileSetIndex) + " of " +
                    (facts.totalFiles == 0 ? "?" : std::to_string(facts.totalFiles)));
  }
  if (facts.hasTrackList) {
    lines.push_back("  tracks: " + TrackNames(facts));
    // The tracks are listed even when they do not match the file's channels; the extra line tells
    // the reader not to rely on them.
    if (!TrackListMatches(facts, d.fmt.channels)) {
      lines.push_back(
          Printf("  the track list (%u tracks, %llu entries) disagrees with the "
                 "file's %u channels: it describes another file",
                 unsigned{facts.trackCount}, static_cast<unsigned long long>(facts.tracks.size()),
                 unsigned{d.fmt.channels}));
    }
  }
  return lines;
}

// The result is a fragment that starts with a comma and has no braces, so the caller must place it
// after at least one field of an open object. dropFrame has three states: without a rate it is
// null, since false would claim something that the file does not say. tracksMatchChannels is null
// in the same way when there is no track list.
std::string TakeJsonFields(const TakeFacts& facts, const WavDescription& d) {
  std::string start = StartTimecode(facts, d);
  bool rated = facts.timecodeRate.numerator != 0;
  return ",\"timeReference\":" +
         (facts.hasTimeReference ? std::to_string(facts.timeReference) : std::string("null")) +
         ",\"timeOfDay\":" +
         JsonText(facts.hasTimeReference ? TimeOfDay(facts.timeReference, d.fmt.sampleRate) : "") +
         ",\"timecode\":" + JsonText(start) +
         ",\"timecodeRate\":" + JsonText(rated ? RateText(facts.timecodeRate) : "") +
         ",\"dropFrame\":" + (rated ? (facts.timecodeRate.dropFrame ? "true" : "false") : "null") +
         ",\"project\":" + JsonText(facts.project) + ",\"scene\":" + JsonText(facts.scene) +
         ",\"take\":" + JsonText(facts.take) + ",\"tape\":" + JsonText(facts.tape) +
         ",\"family\":" + JsonFamily(facts) + ",\"tracks\":" + JsonTracks(facts) +
         ",\"tracksMatchChannels\":" +
         (facts.hasTrackList ? (TrackListMatches(facts, d.fmt.channels) ? "true" : "false")
                             : "null");
}

}  // namespace vorlandix::cli
