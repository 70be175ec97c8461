#pragma once
// What a recorder says about where a file stands in a take: the Broadcast WAV time reference (the
// first sample's position on the recorder's clock, in samples since midnight) and the iXML file
// set (the files recorded at one moment, one per track or group of tracks) with the timecode
// rate. Segments of one take follow each other on that clock; the tracks of one take share one
// time reference and one file set.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/io/byte_source.h"
#include "wav/format/wav_description.h"

namespace vorlandix {

// A timecode rate such as 24/1, 25/1 or 30000/1001, and whether its labels drop frames.
struct TimecodeRate {
  uint32_t numerator = 0;  // 0: unknown
  uint32_t denominator = 1;
  bool dropFrame = false;
};

// One TRACK of an iXML TRACK_LIST: the recorder's channel (its input) the track was recorded
// from, its place among the file's interleaved channels (from 1), its name and its function.
struct IxmlTrack {
  std::string channelIndex;
  uint32_t interleaveIndex = 0;  // 0: not a number
  std::string name;
  std::string function;
};

struct TakeFacts {
  // A bext time reference of 0 is what a tool writes that knows no time: it counts as none.
  bool hasTimeReference = false;
  uint64_t timeReference = 0;  // samples since midnight, at the file's own sample rate
  // The iXML FILE_SET: one family id for every file recorded at once, how many files the set of
  // this file holds, and this file's name in that set. Recorders name files by number ("1",
  // "3") or by letter ("A" for a file of all tracks); one family can hold several sets (the
  // take's polyphonic file, and its tracks as mono files). Empty and 0 where the file does not
  // say.
  std::string familyUid;
  uint32_t totalFiles = 0;
  std::string fileSetIndex;
  TimecodeRate timecodeRate;
  // What the iXML names the take by.
  std::string project;
  std::string scene;
  std::string take;
  std::string tape;
  // The iXML TRACK_LIST, where the file has one: TRACK_COUNT and its TRACK entries.
  bool hasTrackList = false;
  uint32_t trackCount = 0;
  std::vector<IxmlTrack> tracks;
  // Whether the file has an iXML chunk these facts were read from.
  bool hasIxml = false;
};

// Whether the file's track list describes a file of `channels` channels: a TRACK_COUNT and one
// TRACK per channel. A file whose iXML was written for another file (an export that carries the
// recorder's iXML unchanged) has one that does not.
bool TrackListMatches(const TakeFacts& facts, uint32_t channels);

// The track of the file's channel `interleave` (from 1) in its track list, or null.
const IxmlTrack* TrackOfChannel(const TakeFacts& facts, uint32_t interleave);

// The most iXML text read for these facts; real documents are a few KiB. A larger one is passed
// over as if the file had none.
constexpr uint32_t kMaxTakeFactsXml = 1u << 20;

// The facts in the bext and iXML chunks of a usable file (chunks behind the data included).
// Missing chunks or fields leave their defaults; none only when a chunk that the description
// locates cannot be read.
std::optional<TakeFacts> ReadTakeFacts(ByteSource& source, const WavDescription& description);
std::optional<TakeFacts> ReadTakeFactsOf(const char* path, const WavDescription& description);
// Describes the file and, where it is usable (or unfinalized), reads its facts through the same
// open file; a file whose facts cannot be read has none.
void DescribeWithTakeFacts(const char* path, WavDescription* description, TakeFacts* facts);

// The text between <tag> and </tag> of the first such element inside `xml`, trimmed of white
// space; empty when there is none.
std::string XmlElementText(const std::string& xml, const std::string& tag);
// The texts of every such element, in order.
std::vector<std::string> XmlElementTexts(const std::string& xml, const std::string& tag);

// A time of day in samples since midnight as timecode, HH:MM:SS:FF (HH:MM:SS;FF where frames are
// dropped), at the given rate; empty when the rate is unknown or the sample rate is 0.
std::string Timecode(uint64_t samples, uint32_t sampleRate, const TimecodeRate& rate);

}  // namespace vorlandix
