#pragma once
// How info shows what a recorder says of a file's take: its time reference (in samples and as a
// time of day at the file's rate), the timecode and its rate from iXML, the project, scene, take
// and tape, the file set (family, index, of how many) and the track names; as lines of text
// below the file's own, and as JSON fields with the same keys for every file (null where the
// file does not say).
#include <string>
#include <vector>

#include "wav/chunks/take_facts.h"
#include "wav/format/wav_description.h"

namespace vorlandix::cli {

// "  time reference: 1728000000 samples (10:00:00.000 at 48000 Hz)" and the like, one per fact
// the file gives; none for a file that gives none.
std::vector<std::string> TakeLines(const TakeFacts& facts, const WavDescription& d);

// ",\"timeReference\":...,\"timecode\":...,...": the fields JsonLine adds, each with its comma.
std::string TakeJsonFields(const TakeFacts& facts, const WavDescription& d);

// The file set as JSON: {"uid":...,"index":...,"totalFiles":...}, or null where the file names
// none.
std::string JsonFamily(const TakeFacts& facts);

// A time reference as a time of day, "10:00:00.000", at the file's rate; empty at a rate of 0.
std::string TimeOfDay(uint64_t samples, uint32_t sampleRate);

}  // namespace vorlandix::cli
