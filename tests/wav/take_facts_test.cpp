// What a recorder's bext and iXML chunks say about a take: the time reference wherever the chunk
// lies, the file set, the timecode rate, and timecode labels at the common rates.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/common/bytes.h"
#include "tests/common/wav_builder.h"
#include "wav/chunks/ixml_writer.h"
#include "wav/chunks/take_facts.h"

namespace vorlandix {
namespace {

using testing::Samples;
using testing::Text;
using testing::WavBuilder;
using Bytes = std::vector<uint8_t>;

// Builds a bext body of spaces with the time reference stored little-endian in bytes 338 to 345. A
// smaller size cuts the number off: with 340, only its two lowest bytes are stored.
Bytes Bext(uint64_t timeReference, size_t size = 602) {
  Bytes body(size, 0x20);
  for (int i = 0; i < 8 && 338 + i < static_cast<int>(size); ++i) {
    body[338 + i] = static_cast<uint8_t>(timeReference >> (8 * i));
  }
  return body;
}

// The line break after FILE_SET and the blanks around the family's id are deliberate: the values
// must be read the same with white space between and inside the elements.
const char kIxml[] =
    "<?xml version=\"1.0\"?><BWFXML><SPEED><TIMECODE_RATE>30000/1001</TIMECODE_RATE>"
    "<TIMECODE_FLAG>DF</TIMECODE_FLAG></SPEED><FILE_SET>\n  <TOTAL_FILES>4</TOTAL_FILES>"
    "<FAMILY_UID> 0123ABCD </FAMILY_UID><FILE_SET_INDEX>3</FILE_SET_INDEX></FILE_SET></BWFXML>";

// Describes the file first, because the facts are read with the help of that description. The
// EXPECT checks do not end the test, so value_or hands back empty facts instead of reading an
// absent optional. The source only borrows the bytes of `file`, which a temporary argument keeps
// alive until the caller's full expression ends.
TakeFacts FactsOf(const Bytes& file) {
  MemorySource source(file.data(), static_cast<int64_t>(file.size()));
  WavDescription d;
  DescribeWavSource(source, &d);
  EXPECT_EQ(d.problem, WavProblem::kNone);
  std::optional<TakeFacts> facts = ReadTakeFacts(source, d);
  EXPECT_TRUE(facts);
  return facts.value_or(TakeFacts{});
}

TEST(TakeFacts, ReadsTheTimeReferenceAndTheFileSet) {
  const uint64_t reference = 0x123456789ull;  // past 32 bits: both halves count
  TakeFacts facts = FactsOf(WavBuilder()
                                .Chunk("bext", Bext(reference))
                                .Chunk("iXML", Text(kIxml))
                                .Fmt()
                                .Data(Samples(8))
                                .Bytes());
  EXPECT_TRUE(facts.hasTimeReference);
  // The low half alone would give 0x23456789, so this fails if the upper four bytes are ignored.
  EXPECT_EQ(facts.timeReference, reference);
  EXPECT_EQ(facts.familyUid, "0123ABCD");
  EXPECT_EQ(facts.totalFiles, 4u);
  EXPECT_EQ(facts.fileSetIndex, "3");
  EXPECT_EQ(facts.timecodeRate.numerator, 30000u);
  EXPECT_EQ(facts.timecodeRate.denominator, 1001u);
  // The rate 30000/1001 does not settle this by itself; the document says DF in TIMECODE_FLAG.
  EXPECT_TRUE(facts.timecodeRate.dropFrame);
}

TEST(TakeFacts, FindsChunksBehindTheData) {
  // Nine data bytes are an odd size, after which RIFF asks for a pad byte. A walk that did not
  // step over it would look for the iXML header one byte early and find neither chunk.
  TakeFacts facts = FactsOf(WavBuilder()
                                .Fmt()
                                .Data(Samples(9))
                                .Chunk("iXML", Text(kIxml))
                                .Chunk("bext", Bext(96000))
                                .Bytes());
  EXPECT_TRUE(facts.hasTimeReference);
  EXPECT_EQ(facts.timeReference, 96000u);
  EXPECT_EQ(facts.fileSetIndex, "3");
}

TEST(TakeFacts, MissingOrShortChunksSayNothing) {
  // FactsOf also expects facts to be returned here: a file without these chunks is no read
  // failure, and its fields keep their empty values.
  TakeFacts none = FactsOf(WavBuilder().Fmt().Data(Samples(8)).Bytes());
  EXPECT_FALSE(none.hasTimeReference);
  EXPECT_EQ(none.totalFiles, 0u);
  EXPECT_EQ(none.timecodeRate.numerator, 0u);

  // A bext too short to hold the reference, and an iXML whose values are no numbers.
  TakeFacts odd = FactsOf(WavBuilder()
                              .Chunk("bext", Bext(5, 340))
                              .Chunk("iXML", Text("<FILE_SET><TOTAL_FILES>-2</TOTAL_FILES>"
                                                  "<FILE_SET_INDEX>A</FILE_SET_INDEX></FILE_SET>"
                                                  "<SPEED><TIMECODE_RATE>25/0</TIMECODE_RATE>"
                                                  "</SPEED>"))
                              .Fmt()
                              .Data(Samples(8))
                              .Bytes());
  // The body ends after bytes 338 and 339, which hold 5 and 0. A partial number must not be
  // reported as the time 5.
  EXPECT_FALSE(odd.hasTimeReference);
  EXPECT_EQ(odd.totalFiles, 0u);
  EXPECT_EQ(odd.fileSetIndex, "A") << "an index is a name";
  // A zero denominator voids the whole rate, so the numerator is 0 and not the 25 that stands in
  // the text.
  EXPECT_EQ(odd.timecodeRate.numerator, 0u);
}

// A poly file's iXML as a recorder writes it: the take's names, and one TRACK per channel.
const char kPolyIxml[] =
    "<BWFXML><PROJECT>Feature</PROJECT><SCENE>12A</SCENE><TAKE>3</TAKE><TAPE>261220</TAPE>"
    "<FILE_SET><TOTAL_FILES>1</TOTAL_FILES><FAMILY_UID>F1</FAMILY_UID>"
    "<FILE_SET_INDEX>A</FILE_SET_INDEX></FILE_SET><TRACK_LIST><TRACK_COUNT>2</TRACK_COUNT>"
    "<TRACK><CHANNEL_INDEX>1</CHANNEL_INDEX><INTERLEAVE_INDEX>1</INTERLEAVE_INDEX>"
    "<NAME>Boom</NAME><FUNCTION>MID</FUNCTION></TRACK>"
    "<TRACK><CHANNEL_INDEX>2</CHANNEL_INDEX><INTERLEAVE_INDEX>2</INTERLEAVE_INDEX>"
    "<NAME>Lav 1</NAME></TRACK></TRACK_LIST></BWFXML>";

TEST(TakeFacts, ReadsTheTakesNamesAndItsTrackList) {
  TakeFacts facts = FactsOf(WavBuilder()
                                .Chunk("bext", Bext(0))
                                .Chunk("iXML", Text(kPolyIxml))
                                .Fmt()
                                .Data(Samples(8))
                                .Bytes());
  EXPECT_FALSE(facts.hasTimeReference) << "0 is what a tool that knows no time writes";
  EXPECT_TRUE(facts.hasIxml);
  // Joining the four names with slashes lets one comparison also catch a value that landed in a
  // neighbour's field.
  EXPECT_EQ(facts.project + "/" + facts.scene + "/" + facts.take + "/" + facts.tape,
            "Feature/12A/3/261220");
  EXPECT_EQ(facts.fileSetIndex, "A");
  ASSERT_EQ(facts.tracks.size(), 2u);
  EXPECT_EQ(facts.trackCount, 2u);
  EXPECT_EQ(facts.tracks[0].name, "Boom");
  EXPECT_EQ(facts.tracks[0].function, "MID");
  EXPECT_EQ(facts.tracks[1].channelIndex, "2");
  EXPECT_EQ(facts.tracks[1].interleaveIndex, 2u);
  // Channels count from 1, so channel 2 is tracks[1]. The result is the address of the entry
  // inside `facts`, not of a copy, and is good only as long as that list is.
  EXPECT_EQ(TrackOfChannel(facts, 2), &facts.tracks[1]);
  EXPECT_EQ(TrackOfChannel(facts, 3), nullptr);
  EXPECT_TRUE(TrackListMatches(facts, 2));
  EXPECT_FALSE(TrackListMatches(facts, 1));
  // One channel twice, or a count that the entries do not bear out, describes no file.
  TakeFacts twice = facts;
  // Both entries now claim place 1 and none claims place 2, although the count still agrees with
  // the two entries and the two channels.
  twice.tracks[1].interleaveIndex = 1;
  EXPECT_FALSE(TrackListMatches(twice, 2));
  TakeFacts counted = facts;
  counted.trackCount = 3;
  counted.tracks.push_back(facts.tracks[0]);
  counted.tracks.back().interleaveIndex = 3;
  // Three entries at places 1, 2 and 3 with a count of 3 match. Only the count changes before the
  // next check, so it alone causes the refusal there.
  EXPECT_TRUE(TrackListMatches(counted, 3));
  counted.trackCount = 2;
  EXPECT_FALSE(TrackListMatches(counted, 3));
  EXPECT_FALSE(TrackListMatches(TakeFacts{}, 0)) << "no list describes nothing";
}

// A merged file's iXML: the first input's document with the merged file's FILE_SET and
// TRACK_LIST in place of its own, read back as any recorder's file is.
TEST(MergedIxml, DescribesTheMergedTracksInTheFirstInputsDocument) {
  TakeFacts poly = FactsOf(
      WavBuilder().Chunk("iXML", Text(kPolyIxml)).Fmt({1, 2, 48000, 16}).Data(Samples(8)).Bytes());
  TakeFacts foreign = poly;  // a list for another file: its channel is named by its place
  TakeFacts bare;
  // The second argument gives each input's channels. `foreign` lists two tracks but is given one
  // channel, so its list does not apply; `bare` has no list at all. The merged channels number on
  // through the inputs: 1 and 2 from `poly`, 3 from `foreign`, 4 from `bare`.
  std::vector<MergedTrack> tracks = MergedTracks({&poly, &foreign, &bare}, {2, 1, 1});
  ASSERT_EQ(tracks.size(), 4u);
  // The expected text is index "2", name "Lav 1" and an empty function, since that track has no
  // FUNCTION element.
  EXPECT_EQ(tracks[1].channelIndex + tracks[1].name + tracks[1].function, "2Lav 1");
  EXPECT_EQ(tracks[2].channelIndex + tracks[2].name, "3");
  EXPECT_EQ(tracks[3].channelIndex + tracks[3].name, "4");

  std::string xml = MergedIxml(kPolyIxml, tracks, "F9");
  // Equal first and last positions mean that the element does not occur twice, so the old one was
  // replaced and not joined by a second. They would also be equal if it were absent, which the
  // values read back below rule out.
  EXPECT_EQ(xml.find("<FILE_SET>"), xml.rfind("<FILE_SET>")) << xml;
  EXPECT_EQ(xml.find("<TRACK_LIST>"), xml.rfind("<TRACK_LIST>")) << xml;
  TakeFacts merged = FactsOf(
      WavBuilder().Chunk("iXML", Text(xml)).Fmt({1, 4, 48000, 16}).Data(Samples(16)).Bytes());
  // The scene lies outside the two replaced elements and must come through from the first input's
  // document.
  EXPECT_EQ(merged.scene, "12A");
  EXPECT_EQ(merged.familyUid, "F9");
  EXPECT_EQ(merged.totalFiles, 1u);
  EXPECT_EQ(merged.fileSetIndex, "A");
  EXPECT_TRUE(TrackListMatches(merged, 4));
  EXPECT_EQ(merged.tracks[0].name, "Boom");
  EXPECT_EQ(merged.tracks[0].function, "MID");
  EXPECT_EQ(merged.tracks[3].interleaveIndex, 4u);

  // No document to start from, and no family: a new document whose file set names none.
  TakeFacts fresh = FactsOf(WavBuilder()
                                .Chunk("iXML", Text(MergedIxml("", tracks, "")))
                                .Fmt({1, 4, 48000, 16})
                                .Data(Samples(16))
                                .Bytes());
  EXPECT_TRUE(fresh.hasIxml);
  EXPECT_EQ(fresh.familyUid, "");
  EXPECT_EQ(fresh.fileSetIndex, "A");
  EXPECT_TRUE(TrackListMatches(fresh, 4));
}

TEST(TakeFacts, XmlElementTextTakesTheFirstWholeElement) {
  // The first match wins, and the blanks around its text are dropped.
  EXPECT_EQ(XmlElementText("<A><B> x </B><B>y</B></A>", "B"), "x");
  // An element without its end tag yields nothing, not the rest of the document.
  EXPECT_EQ(XmlElementText("<A><B>unclosed</A>", "B"), "");
  // The whole tag name must match: BB is not B.
  EXPECT_EQ(XmlElementText("<BB>no</BB>", "B"), "");
  // Collecting all matches follows the same rules: BB and the unclosed last B are left out, and
  // the document's order is kept.
  EXPECT_EQ(XmlElementTexts("<A><B> x </B><BB>no</BB><B>y</B><B>open</A>", "B"),
            (std::vector<std::string>{"x", "y"}));
}

// At 30000/1001 and 48000 Hz a frame lasts 1601.6 samples. Frame 17982 thus begins at 28799971.2,
// and 28799972 is the first whole sample inside it. Without drop frame, frame 107892 is 3596
// seconds of 30 labels and 12 more, hence 00:59:56:12. A started frame is not rounded up: 47999
// samples at 24 frames a second are 23.9995 frames and give 23. A sample rate of 0 or an empty
// rate gives an empty label.
TEST(Timecode, LabelsAtCommonRates) {
  struct Case {
    uint64_t samples;
    uint32_t sampleRate;
    TimecodeRate rate;
    const char* label;
  } cases[] = {
      {48000ull * 3600, 48000, {25, 1, false}, "01:00:00:00"},
      {48000ull * 3600 + 47999, 48000, {24, 1, false}, "01:00:00:23"},
      {48000ull * (86400 + 2), 48000, {25, 1, false}, "00:00:02:00"},  // the next day
      // 29.97 drop frame: frame 1800 is labelled 00:01:00;02, frame 17982 00:10:00;00 and frame
      // 107892 01:00:00;00.
      {2882880, 48000, {30000, 1001, true}, "00:01:00;02"},
      {28799972, 48000, {30000, 1001, true}, "00:10:00;00"},
      {172799828, 48000, {30000, 1001, true}, "01:00:00;00"},
      {172799828, 48000, {30000, 1001, false}, "00:59:56:12"},
      {96000, 0, {25, 1, false}, ""},
      {96000, 48000, {}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Timecode(c.samples, c.sampleRate, c.rate), c.label) << c.samples;
  }
}

}  // namespace
}  // namespace vorlandix
