#pragma once
// The iXML of a part cut from a take's file: its track list reduced to the part's own tracks,
// its file set naming the part's place among the parts, its sample-clock start moved to the
// part's first frame. The edits work on the text and keep everything else of the document as
// it stands.
#include <cstdint>
#include <string>
#include <vector>

namespace vorlandix {

// The names of the tracks of a file of `channels` channels, by their place in its frames
// (INTERLEAVE_INDEX, else the order of the TRACK elements); empty where the document names none.
std::vector<std::string> IxmlTrackNames(const std::string& xml, uint16_t channels);

// The document for a part that holds channels [first, first + count) of the file: TRACK_LIST
// with the TRACK elements of those channels (INTERLEAVE_INDEX counted from 1 within the part)
// and their TRACK_COUNT, where the document has a track list; FILE_SET with the family, the
// number of parts and the part's index, put in place of the document's own or added.
std::string IxmlForChannels(const std::string& xml, uint16_t first, uint16_t count,
                            const std::string& familyUid, uint32_t totalFiles, uint32_t index);

// The document with its start on the sample clock (BWF_TIME_REFERENCE_HIGH/LOW and
// TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_HI/LO, where it gives them) `frames` later.
std::string IxmlShifted(const std::string& xml, uint64_t frames);

}  // namespace vorlandix
