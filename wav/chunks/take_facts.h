#pragma once
// What a recorder says about where a file stands in a take: the Broadcast WAV time reference (the
// first sample's position on the recorder's clock, in samples since midnight) and the iXML file
// set (the files recorded at one moment, one per track or group of tracks) with the timecode
// rate. Segments of one take follow each other on that clock; the tracks of one take share one
// time reference and one file set.
#include <cstdint>
#include <string>

#include "support/io/byte_source.h"
#include "wav/format/wav_description.h"

namespace vorlandix {

// A timecode rate such as 24/1, 25/1 or 30000/1001, and whether its labels drop frames.
struct TimecodeRate {
  uint32_t numerator = 0;  // 0: unknown
  uint32_t denominator = 1;
  bool dropFrame = false;
};

struct TakeFacts {
  bool hasTimeReference = false;
  uint64_t timeReference = 0;  // samples since midnight, at the file's own sample rate
  // The iXML FILE_SET: one family id for every file recorded at once, how many there are, and
  // this file's place among them (counted from 1). Empty and 0 where the file does not say.
  std::string familyUid;
  uint32_t totalFiles = 0;
  uint32_t fileSetIndex = 0;
  TimecodeRate timecodeRate;
};

// The most iXML text read for these facts; real documents are a few KiB. A larger one is passed
// over as if the file had none.
constexpr uint32_t kMaxTakeFactsXml = 1u << 20;

// Reads the facts from the bext and iXML chunks of a usable file (chunks behind the data
// included). Missing chunks or fields leave their defaults; false only when a chunk that the
// description locates cannot be read.
bool ReadTakeFacts(ByteSource& source, WavDescription* description, TakeFacts* facts);
bool ReadTakeFactsOf(const char* path, WavDescription* description, TakeFacts* facts);

// The text between <tag> and </tag> of the first such element inside `xml`, trimmed of white
// space; empty when there is none.
std::string XmlElementText(const std::string& xml, const std::string& tag);

// A time of day in samples since midnight as timecode, HH:MM:SS:FF (HH:MM:SS;FF where frames are
// dropped), at the given rate; empty when the rate is unknown or the sample rate is 0.
std::string Timecode(uint64_t samples, uint32_t sampleRate, const TimecodeRate& rate);

}  // namespace vorlandix
