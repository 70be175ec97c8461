#pragma once
// The iXML document of a merged file, which describes what the file holds as a recorder's own
// polyphonic file does: a TRACK_LIST with one TRACK per channel (the recorder channel, its place
// in the frame, its name and function, each taken from the input that gave the channel), and a
// FILE_SET of one file, index A, of the inputs' family. Everything else (the project, scene,
// take, speed, history) comes from the first input's document as it stands.
#include <cstdint>
#include <string>
#include <vector>

#include "wav/chunks/take_facts.h"

namespace vorlandix {

// One channel of the merged file, in frame order.
struct MergedTrack {
  std::string channelIndex;
  std::string name;
  std::string function;
};

// The tracks of the inputs' channels in turn: each channel's own TRACK where the input's track
// list describes it, else a track named by its place in the merged frame.
std::vector<MergedTrack> MergedTracks(const std::vector<const TakeFacts*>& facts,
                                      const std::vector<uint32_t>& channels);

// The document: `base` (the first input's iXML, or empty for a new one) with its TRACK_LIST and
// FILE_SET replaced by those of the merged file. familyUid may be empty: the FILE_SET then names
// no family.
std::string MergedIxml(const std::string& base, const std::vector<MergedTrack>& tracks,
                       const std::string& familyUid);

}  // namespace vorlandix
