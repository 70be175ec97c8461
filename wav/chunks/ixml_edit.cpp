/*
 * Cuts an iXML document down to one part of a multichannel take and moves its start, by searching
 * and replacing in the text itself. FindElement gives byte spans, which hold only until the string
 * they came from is next edited. IxmlForChannels rewrites the track list first and the file set
 * after it, while IxmlShifted runs one 64-bit addition over each of two pairs of clock elements.
 */
#include "wav/chunks/ixml_edit.h"

#include <algorithm>

#include "wav/chunks/take_facts.h"

namespace vorlandix {
namespace {

// Where the first <tag>...</tag> at or after `from` lies: its opening tag's first byte and the
// byte after its closing tag; npos where there is none.
struct Span {
  size_t begin = std::string::npos;
  size_t end = std::string::npos;
  bool found() const { return begin != std::string::npos; }
};

// A plain text search: an opening tag with attributes is not matched, and the first closing tag
// ends the span. The name is searched with its brackets, so TRACK does not stop at TRACK_LIST or
// TRACK_COUNT.
Span FindElement(const std::string& xml, const std::string& tag, size_t from = 0) {
  Span span;
  size_t open = xml.find("<" + tag + ">", from);
  if (open == std::string::npos) {
    return span;
  }
  std::string closing = "</" + tag + ">";
  size_t close = xml.find(closing, open);
  if (close == std::string::npos) {
    return span;
  }
  return {open, close + closing.size()};
}

// 0 stands for no usable number: an empty text, one longer than 19 digits, or one with anything
// but digits in it. Nineteen nines, the largest value accepted, still fit in 64 bits.
uint64_t Number(const std::string& text) {
  if (text.empty() || text.size() > 19) {
    return 0;
  }
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') {
      return 0;
    }
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  return value;
}

// The element's text replaced, or the element added behind the block's opening tag `parent`.
std::string WithElement(std::string block, const std::string& parent, const std::string& tag,
                        const std::string& text) {
  Span span = FindElement(block, tag);
  std::string element = "<" + tag + ">" + text + "</" + tag + ">";
  if (span.found()) {
    return block.replace(span.begin, span.end - span.begin, element);
  }
  size_t after = block.find("<" + parent + ">");
  after = after == std::string::npos ? 0 : after + parent.size() + 2;
  return block.insert(after, element);
}

struct Track {
  uint64_t place;  // 1-based, in the file's frames
  std::string text;
};

std::vector<Track> Tracks(const std::string& list) {
  std::vector<Track> tracks;
  for (Span span = FindElement(list, "TRACK"); span.found();
       span = FindElement(list, "TRACK", span.end)) {
    std::string text = list.substr(span.begin, span.end - span.begin);
    uint64_t place = Number(XmlElementText(text, "INTERLEAVE_INDEX"));
    // The fallback counts the tracks already collected, so a second TRACK without a usable index
    // gets place 2.
    tracks.push_back({place != 0 ? place : tracks.size() + 1, text});
  }
  return tracks;
}

// The halves are joined before the addition, so a carry reaches the high element: high 0 and low
// 4294967295, one frame later, become 1 and 0. Unless both elements exist, the document stays as
// it is.
std::string ShiftedPair(std::string xml, const std::string& high, const std::string& low,
                        uint64_t frames) {
  Span highSpan = FindElement(xml, high);
  Span lowSpan = FindElement(xml, low);
  if (!highSpan.found() || !lowSpan.found()) {
    return xml;
  }
  uint64_t value =
      (Number(XmlElementText(xml, high)) << 32) + (Number(XmlElementText(xml, low)) & 0xFFFFFFFFu);
  value += frames;
  xml = WithElement(xml, "", high, std::to_string(value >> 32));
  return WithElement(xml, "", low, std::to_string(value & 0xFFFFFFFFu));
}

}  // namespace

std::vector<std::string> IxmlTrackNames(const std::string& xml, uint16_t channels) {
  std::vector<std::string> names(channels);
  Span list = FindElement(xml, "TRACK_LIST");
  if (!list.found()) {
    return names;
  }
  for (const Track& track : Tracks(xml.substr(list.begin, list.end - list.begin))) {
    // Places outside the file's channels are passed over; where two tracks claim one place, the
    // later name wins.
    if (track.place >= 1 && track.place <= channels) {
      names[static_cast<size_t>(track.place - 1)] = XmlElementText(track.text, "NAME");
    }
  }
  return names;
}

std::string IxmlForChannels(const std::string& xml, uint16_t first, uint16_t count,
                            const std::string& familyUid, uint32_t totalFiles, uint32_t index) {
  std::string edited = xml;
  Span list = FindElement(edited, "TRACK_LIST");
  if (list.found()) {
    std::vector<Track> tracks = Tracks(edited.substr(list.begin, list.end - list.begin));
    std::stable_sort(tracks.begin(), tracks.end(),
                     [](const Track& a, const Track& b) { return a.place < b.place; });
    std::string kept;
    uint32_t n = 0;
    for (const Track& track : tracks) {
      // Places count from 1 but first counts from 0: with first 2 and count 2, places 3 and 4 are
      // kept and renumbered 1 and 2.
      if (track.place > first && track.place <= static_cast<uint64_t>(first) + count) {
        kept += "\n" + WithElement(track.text, "TRACK", "INTERLEAVE_INDEX",
                                   std::to_string(track.place - first));
        ++n;
      }
    }
    std::string replaced = "<TRACK_LIST>\n<TRACK_COUNT>" + std::to_string(n) + "</TRACK_COUNT>" +
                           kept + "\n</TRACK_LIST>";
    edited.replace(list.begin, list.end - list.begin, replaced);
  }
  // Searched only now, since replacing the track list may have moved what lies behind it.
  Span set = FindElement(edited, "FILE_SET");
  std::string block = set.found() ? edited.substr(set.begin, set.end - set.begin)
                                  : std::string("<FILE_SET></FILE_SET>");
  // A missing element goes in directly behind the opening tag, so an empty block filled in this
  // order reads TOTAL_FILES, FAMILY_UID, FILE_SET_INDEX.
  block = WithElement(block, "FILE_SET", "FILE_SET_INDEX", std::to_string(index));
  block = WithElement(block, "FILE_SET", "FAMILY_UID", familyUid);
  block = WithElement(block, "FILE_SET", "TOTAL_FILES", std::to_string(totalFiles));
  if (set.found()) {
    return edited.replace(set.begin, set.end - set.begin, block);
  }
  size_t end = edited.rfind("</BWFXML>");
  return end == std::string::npos ? edited + block : edited.insert(end, block);
}

std::string IxmlShifted(const std::string& xml, uint64_t frames) {
  std::string shifted =
      ShiftedPair(xml, "BWF_TIME_REFERENCE_HIGH", "BWF_TIME_REFERENCE_LOW", frames);
  return ShiftedPair(shifted, "TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_HI",
                     "TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO", frames);
}

}  // namespace vorlandix
