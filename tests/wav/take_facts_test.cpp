// What a recorder's bext and iXML chunks say about a take: the time reference wherever the chunk
// lies, the file set, the timecode rate, and timecode labels at the common rates.
#include <gtest/gtest.h>

#include <string>

#include "tests/common/bytes.h"
#include "tests/common/wav_builder.h"
#include "wav/chunks/take_facts.h"

namespace vorlandix {
namespace {

using testing::Samples;
using testing::Text;
using testing::WavBuilder;
using Bytes = std::vector<uint8_t>;

Bytes Bext(uint64_t timeReference, size_t size = 602) {
  Bytes body(size, 0x20);
  for (int i = 0; i < 8 && 338 + i < static_cast<int>(size); ++i) {
    body[338 + i] = static_cast<uint8_t>(timeReference >> (8 * i));
  }
  return body;
}

const char kIxml[] =
    "<?xml version=\"1.0\"?><BWFXML><SPEED><TIMECODE_RATE>30000/1001</TIMECODE_RATE>"
    "<TIMECODE_FLAG>DF</TIMECODE_FLAG></SPEED><FILE_SET>\n  <TOTAL_FILES>4</TOTAL_FILES>"
    "<FAMILY_UID> 0123ABCD </FAMILY_UID><FILE_SET_INDEX>3</FILE_SET_INDEX></FILE_SET></BWFXML>";

TakeFacts FactsOf(const Bytes& file) {
  MemorySource source(file.data(), static_cast<int64_t>(file.size()));
  WavDescription d;
  DescribeWavSource(source, &d);
  EXPECT_EQ(d.problem, WavProblem::kNone);
  TakeFacts facts;
  EXPECT_TRUE(ReadTakeFacts(source, &d, &facts));
  return facts;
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
  EXPECT_EQ(facts.timeReference, reference);
  EXPECT_EQ(facts.familyUid, "0123ABCD");
  EXPECT_EQ(facts.totalFiles, 4u);
  EXPECT_EQ(facts.fileSetIndex, 3u);
  EXPECT_EQ(facts.timecodeRate.numerator, 30000u);
  EXPECT_EQ(facts.timecodeRate.denominator, 1001u);
  EXPECT_TRUE(facts.timecodeRate.dropFrame);
}

TEST(TakeFacts, FindsChunksBehindTheData) {
  TakeFacts facts = FactsOf(WavBuilder()
                                .Fmt()
                                .Data(Samples(9))
                                .Chunk("iXML", Text(kIxml))
                                .Chunk("bext", Bext(96000))
                                .Bytes());
  EXPECT_TRUE(facts.hasTimeReference);
  EXPECT_EQ(facts.timeReference, 96000u);
  EXPECT_EQ(facts.fileSetIndex, 3u);
}

TEST(TakeFacts, MissingOrShortChunksSayNothing) {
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
  EXPECT_FALSE(odd.hasTimeReference);
  EXPECT_EQ(odd.totalFiles, 0u);
  EXPECT_EQ(odd.fileSetIndex, 0u);
  EXPECT_EQ(odd.timecodeRate.numerator, 0u);
}

TEST(TakeFacts, XmlElementTextTakesTheFirstWholeElement) {
  EXPECT_EQ(XmlElementText("<A><B> x </B><B>y</B></A>", "B"), "x");
  EXPECT_EQ(XmlElementText("<A><B>unclosed</A>", "B"), "");
  EXPECT_EQ(XmlElementText("<BB>no</BB>", "B"), "");
}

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
