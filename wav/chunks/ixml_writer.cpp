/*
 * Builds a merged file's iXML by cutting the old TRACK_LIST and FILE_SET out of the base text and
 * putting newly written ones before the root's closing tag. MergedTracks makes the track entries
 * from the inputs' facts, and MergedIxml numbers them by their order in that list, so the order of
 * the inputs must be that of the channels in the frame.
 */
#include "wav/chunks/ixml_writer.h"

namespace vorlandix {
namespace {

constexpr char kNewDocument[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<BWFXML>\r\n"
    "<IXML_VERSION>1.61</IXML_VERSION>\r\n</BWFXML>\r\n";

// `xml` without its first <tag>...</tag> element (and the line break behind it).
std::string WithoutElement(std::string xml, const std::string& tag) {
  size_t open = xml.find("<" + tag + ">");
  if (open == std::string::npos) {
    return xml;
  }
  const std::string close = "</" + tag + ">";
  size_t end = xml.find(close, open);
  if (end == std::string::npos) {
    return xml;
  }
  end += close.size();
  while (end < xml.size() && (xml[end] == '\r' || xml[end] == '\n')) {
    ++end;
  }
  return xml.erase(open, end - open);
}

// Text goes in without escaping; names and functions taken from an input's iXML are still in the
// escaped form they had there.
std::string Element(const std::string& tag, const std::string& text) {
  return "<" + tag + ">" + text + "</" + tag + ">";
}

std::string TrackList(const std::vector<MergedTrack>& tracks) {
  std::string list = "<TRACK_LIST>\r\n" + Element("TRACK_COUNT", std::to_string(tracks.size()));
  for (size_t i = 0; i < tracks.size(); ++i) {
    list += "\r\n<TRACK>" + Element("CHANNEL_INDEX", tracks[i].channelIndex) +
            Element("INTERLEAVE_INDEX", std::to_string(i + 1)) + Element("NAME", tracks[i].name) +
            Element("FUNCTION", tracks[i].function) + "</TRACK>";
  }
  return list + "\r\n</TRACK_LIST>\r\n";
}

std::string FileSet(const std::string& familyUid) {
  return "<FILE_SET>" + Element("TOTAL_FILES", "1") +
         (familyUid.empty() ? "" : Element("FAMILY_UID", familyUid)) +
         Element("FILE_SET_INDEX", "A") + "</FILE_SET>\r\n";
}

}  // namespace

std::vector<MergedTrack> MergedTracks(const std::vector<const TakeFacts*>& facts,
                                      const std::vector<uint32_t>& channels) {
  std::vector<MergedTrack> tracks;
  for (size_t i = 0; i < facts.size(); ++i) {
    // An input's list is used whole or not at all: one missing or repeated index gives all its
    // channels the fallback.
    bool described = TrackListMatches(*facts[i], channels[i]);
    for (uint32_t k = 1; k <= channels[i]; ++k) {
      const IxmlTrack* own = described ? TrackOfChannel(*facts[i], k) : nullptr;
      if (own != nullptr) {
        tracks.push_back({own->channelIndex, own->name, own->function});
      } else {
        // Numbered across the merged file: the first channel of an undescribed input behind a
        // two-channel one gets 3.
        tracks.push_back({std::to_string(tracks.size() + 1), {}, {}});
      }
    }
  }
  return tracks;
}

std::string MergedIxml(const std::string& base, const std::vector<MergedTrack>& tracks,
                       const std::string& familyUid) {
  std::string xml = WithoutElement(WithoutElement(base, "TRACK_LIST"), "FILE_SET");
  size_t end = xml.rfind("</BWFXML>");
  // An empty base comes this way too, as does one without the root's closing tag, whose text is
  // then dropped entirely.
  if (end == std::string::npos) {
    xml = kNewDocument;
    end = xml.rfind("</BWFXML>");
  }
  return xml.insert(end, FileSet(familyUid) + TrackList(tracks));
}

}  // namespace vorlandix
