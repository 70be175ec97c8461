// The values split is given, read as frames and bytes: every form of a time, timecode at
// rates whose frames fall between samples and with dropped labels, and sizes; and the iXML of a
// part, which keeps everything of the document but what it changes.
#include <gtest/gtest.h>

#include <string>

#include "wav/chunks/ixml_edit.h"
#include "wav/plan/split/split_plan.h"
#include "wav/plan/split/split_values.h"

namespace vorlandix::testing {
namespace {

// One text and what parsing it must give. The value in frames is compared only when the expected
// fault is kNone, so the 0 in the failing rows is a filler and not a promise about the output.
struct TimeCase {
  const char* text;
  uint32_t sampleRate;
  TimecodeRate rate;
  TimeFault fault;
  uint64_t frames;
};

TEST(SplitValuesTest, TimesInEveryFormBecomeFrames) {
  const TimecodeRate none{};
  const TimecodeRate pal{25, 1, false};
  const TimecodeRate ntsc{30000, 1001, false};
  const TimecodeRate ntscDrop{30000, 1001, true};
  // A plain time must land exactly on a sample: 0.1 s at 44100 is 4410, while 0.00001 s at 48000
  // is 0.48 of a sample and is refused. The suffix s counts samples, whatever the rate. At 25 fps
  // a frame is 48000 / 25 = 1920 samples, and 01:02:03 is 3723 seconds. Adding 29999 before
  // dividing by 30000 rounds up: frame 17982 begins at 28799971.2 and is cut at 28799972.
  const TimeCase cases[] = {
      {"90.5", 48000, none, TimeFault::kNone, 4344000},
      {"0.1", 44100, none, TimeFault::kNone, 4410},
      {"0.00001", 48000, none, TimeFault::kInsideFrame, 0},
      {"1:30.5", 48000, none, TimeFault::kNone, 4344000},
      {"1:00:00.000", 48000, none, TimeFault::kNone, 172800000},
      {"1:60.0", 48000, none, TimeFault::kSyntax, 0},
      {"48000s", 44100, none, TimeFault::kNone, 48000},
      {"01:02:03:04", 48000, none, TimeFault::kNoTimecodeRate, 0},
      {"01:02:03:04", 48000, pal, TimeFault::kNone, (3723ull * 25 + 4) * 1920},
      {"00:00:00:25", 48000, pal, TimeFault::kSyntax, 0},
      // 29.97 fps: frame 1 begins 1601.6 samples in, cut at its first sample.
      {"00:00:00:01", 48000, ntsc, TimeFault::kNone, 1602},
      {"00:00:01:00", 48000, ntsc, TimeFault::kNone, 48048},
      // Drop-frame labels skip 00 and 01 at each minute but every tenth: 00:01:00;02 is
      // frame 1800.
      {"00:01:00;02", 48000, ntscDrop, TimeFault::kNone, (1800ull * 48000 * 1001 + 29999) / 30000},
      {"00:10:00;00", 48000, ntscDrop, TimeFault::kNone, (17982ull * 48000 * 1001 + 29999) / 30000},
      {"", 48000, none, TimeFault::kSyntax, 0},
      {"1e3", 48000, none, TimeFault::kSyntax, 0},
      {"99999999999999999999", 48000, none, TimeFault::kSyntax, 0},
  };
  for (const TimeCase& c : cases) {
    SCOPED_TRACE(c.text);
    uint64_t frames = 0;
    EXPECT_EQ(ParseFramePosition(c.text, c.sampleRate, c.rate, &frames), c.fault);
    if (c.fault == TimeFault::kNone) {
      EXPECT_EQ(frames, c.frames);
    }
  }
}

// A timecode read as frames reads back as the same label on the recorder's clock.
TEST(SplitValuesTest, TimecodeLabelsReadBackAsThemselves) {
  // The labels must exist at all four rates: 23 is the last frame number at 24 fps, and 04 is the
  // first label after a dropped minute at 60000/1001, where 00 to 03 are skipped.
  for (TimecodeRate rate : {TimecodeRate{30000, 1001, true}, TimecodeRate{60000, 1001, true},
                            TimecodeRate{24000, 1001, false}, TimecodeRate{25, 1, false}}) {
    for (const char* label : {"00:00:59;23", "00:01:00;04", "00:09:59;23", "00:10:00;00",
                              "01:23:45;10", "12:00:00;00"}) {
      std::string text = label;
      // Index 8 is the separator before the frame number; rates without dropped labels write a
      // colon there.
      if (!rate.dropFrame) {
        text[8] = ':';
      }
      SCOPED_TRACE(text + " at " + std::to_string(rate.numerator));
      uint64_t frames = 0;
      // The round trip depends on rounding up. At 30000/1001, frame 1 starts at 1601.6, so sample
      // 1602 lies in it, while 1601 would still belong to frame 0.
      ASSERT_EQ(ParseFramePosition(text, 48000, rate, &frames), TimeFault::kNone);
      EXPECT_EQ(Timecode(frames, 48000, rate), text);
    }
  }
}

// Units are powers of two with or without the i: 3MB is 3145728 bytes, not 3000000.
TEST(SplitValuesTest, SizesTakeBinaryUnits) {
  const std::pair<const char*, uint64_t> good[] = {{"4G", 4ull << 30},     {"2000M", 2000ull << 20},
                                                   {"512k", 512ull << 10}, {"1TiB", 1ull << 40},
                                                   {"1000", 1000},         {"3MB", 3ull << 20}};
  for (const auto& [text, bytes] : good) {
    uint64_t parsed = 0;
    EXPECT_TRUE(ParseByteSize(text, &parsed)) << text;
    EXPECT_EQ(parsed, bytes) << text;
  }
  // Zero, fractions and signs are refused. The digits of the last text fit 64 bits, but multiplied
  // by 2^40 they do not, so the overflow has to be caught after the unit is applied.
  for (const char* text : {"", "0", "G", "4X", "4GG", "-1", "1.5G", "99999999999999T"}) {
    uint64_t parsed = 0;
    EXPECT_FALSE(ParseByteSize(text, &parsed)) << text;
  }
}

TEST(SplitValuesTest, PartNamesFillTheirPattern) {
  // The number is padded to the digits of the total: 2 of 8 stays 2, 3 of 12 becomes 03. Slash,
  // colon and quotes in a track name turn into underscores, spaces stay, and an unknown field such
  // as {x} is left as written.
  EXPECT_EQ(PartName("{name}_{n}.WAV", "A101_1", 2, 8, ""), "A101_1_2.WAV");
  EXPECT_EQ(PartName("{name}_{n}.wav", "take", 3, 12, ""), "take_03.wav");
  EXPECT_EQ(PartName("{track}-{n}{x}", "t", 1, 1, "Lav/2: \"a\""), "Lav_2_ _a_-1{x}");
}

// The tracks are listed out of interleave order, and C has no channel index, so neither list
// position nor CHANNEL_INDEX can stand in for INTERLEAVE_INDEX. The low word is 296 short of 2^32.
const char kTake[] =
    "<BWFXML><SPEED><TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_HI>0</TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_HI>"
    "<TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO>4294967000</TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO>"
    "</SPEED><TRACK_LIST><TRACK_COUNT>3</TRACK_COUNT>"
    "<TRACK><CHANNEL_INDEX>5</CHANNEL_INDEX><INTERLEAVE_INDEX>2</INTERLEAVE_INDEX><NAME>B</NAME>"
    "</TRACK><TRACK><CHANNEL_INDEX>1</CHANNEL_INDEX><INTERLEAVE_INDEX>1</INTERLEAVE_INDEX>"
    "<NAME>A</NAME></TRACK><TRACK><INTERLEAVE_INDEX>3</INTERLEAVE_INDEX><NAME>C</NAME></TRACK>"
    "</TRACK_LIST><NOTE>kept</NOTE></BWFXML>";

TEST(SplitValuesTest, IxmlOfAPartNamesItsOwnTracksAndPlace) {
  EXPECT_EQ(IxmlTrackNames(kTake, 3), (std::vector<std::string>{"A", "B", "C"}));
  std::string part = IxmlForChannels(kTake, 1, 2, "FAM", 2, 2);
  EXPECT_EQ(IxmlTrackNames(part, 2), (std::vector<std::string>{"B", "C"}));
  EXPECT_NE(part.find("<TRACK_COUNT>2</TRACK_COUNT>"), std::string::npos);
  // B was second in the interleave and is first in the part, so that index is renumbered, while
  // the recorder's channel index 5 stays.
  EXPECT_NE(part.find("<CHANNEL_INDEX>5</CHANNEL_INDEX><INTERLEAVE_INDEX>1</INTERLEAVE_INDEX>"),
            std::string::npos);
  EXPECT_NE(part.find("<FILE_SET><TOTAL_FILES>2</TOTAL_FILES><FAMILY_UID>FAM</FAMILY_UID>"
                      "<FILE_SET_INDEX>2</FILE_SET_INDEX></FILE_SET></BWFXML>"),
            std::string::npos);
  EXPECT_NE(part.find("<NOTE>kept</NOTE>"), std::string::npos);
  // The start on the sample clock moves, carried into the high word.
  std::string shifted = IxmlShifted(kTake, 1000);
  // 4294967000 + 1000 is 4294968000, which is 2^32 + 704: high word 1, low word 704.
  EXPECT_NE(shifted.find("_HI>1</TIMESTAMP"), std::string::npos);
  EXPECT_NE(shifted.find("_LO>704</TIMESTAMP"), std::string::npos);
}

}  // namespace
}  // namespace vorlandix::testing
