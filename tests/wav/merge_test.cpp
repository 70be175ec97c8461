// The merge's rules and its writer: which inputs can share frames, the family checks and the set
// order, and the endings of a merge whose inputs change under it or whose output is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/common/temp_dir.h"
#include "tests/common/wav_builder.h"
#include "tests/wav/join_recorder.h"
#include "wav/engine/merge.h"
#include "wav/format/sample_format.h"
#include "wav/plan/merge_format.h"
#include "wav/plan/take_family.h"

namespace vorlandix {
namespace {

using testing::CanonicalWav;
using testing::PcmFormat;
using testing::Samples;

// Builds the description by encoding a fmt chunk body and decoding it again, so the tests compare
// what the real decoder yields. A nonzero blockAlign replaces the computed one, which is how wide
// containers and odd frames are made.
WavDescription Described(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits,
                         uint64_t frames, uint16_t blockAlign = 0) {
  PcmFormat format{tag, channels, rate, bits};
  std::vector<uint8_t> body = testing::FmtBody(format);
  if (blockAlign != 0) {
    // Block align sits at bytes 12 and 13 of a fmt body, low byte first.
    body[12] = static_cast<uint8_t>(blockAlign);
    body[13] = static_cast<uint8_t>(blockAlign >> 8);
  }
  // Two zero bytes after the 16 basic ones state an extension size of 0, as a fmt body of 18 bytes
  // does.
  body.resize(18, 0);
  WavDescription d{};
  DecodeFormatBody(body.data(), static_cast<uint32_t>(body.size()), &d);
  // Uses the decoded block align, so an override changes the data size too: 100 frames of 24-bit
  // mono are 300 bytes, or 400 when blockAlign is 4.
  d.dataSize = frames * d.fmt.blockAlign;
  return d;
}

TEST(MergeFormatTest, DifferencesAreNamedInOrder) {
  const WavDescription first = Described(1, 1, 48000, 24, 100);
  struct Case {
    const char* what;
    WavDescription other;
    MergeDifference difference;
  };
  // Lengths are compared in frames, not bytes: the stereo row holds 600 bytes against 300 and
  // still matches. The row that differs in both rate and length expects kRate, which pins the
  // order of the checks.
  const Case cases[] = {
      {"a stereo track of the same samples", Described(1, 2, 48000, 24, 100),
       MergeDifference::kNone},
      {"another rate, and length", Described(1, 1, 44100, 24, 99), MergeDifference::kRate},
      {"other bits", Described(1, 1, 48000, 16, 100), MergeDifference::kSamples},
      {"float", Described(3, 1, 48000, 24, 100), MergeDifference::kSamples},
      {"24 bits in 4 bytes", Described(1, 1, 48000, 24, 100, 4), MergeDifference::kSamples},
      {"a frame not of whole samples", Described(1, 2, 48000, 24, 100, 7),
       MergeDifference::kSamples},
      {"one frame fewer", Described(1, 1, 48000, 24, 99), MergeDifference::kFrames},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MergeDifferenceOf(first, c.other), c.difference) << c.what;
  }
}

TEST(MergeFormatTest, AFrameAndASecondMustFitTheFmtChunk) {
  WavDescription wide = Described(1, 16, 48000, 32, 1);  // 64 bytes a frame
  // The same description is listed 1023 times, giving 1023 * 64 = 65472 bytes a frame, under the
  // 65535 that the 16-bit block align can state. At 48 kHz even 1024 inputs need about 3.15e9
  // bytes a second, which fits 32 bits, so the next check can fail on the frame size alone.
  std::vector<const WavDescription*> inputs(1023, &wide);
  EXPECT_EQ(CheckMergeFit(inputs), MergeFit::kFits);  // 65472 bytes
  inputs.push_back(&wide);
  EXPECT_EQ(CheckMergeFit(inputs), MergeFit::kFrameTooLarge);  // 65536 bytes
  // A frame of 30000 bytes fits; at 192 kHz a second of them does not.
  WavDescription track = Described(1, 15000, 192000, 8, 1);
  EXPECT_EQ(CheckMergeFit({&track}), MergeFit::kFits);  // 2.88e9 bytes a second
  EXPECT_EQ(CheckMergeFit({&track, &track}), MergeFit::kByteRateTooLarge);
  // The sum must be made in more than 32 bits: 30000 * 192000 would wrap to 1465032704 and look as
  // if it fitted.
  EXPECT_EQ(MergedByteRate({&track, &track}), 5760000000u);
  // A single input can be too fast by itself. The 32-bit byte rate field cannot carry 6.4e9, so
  // the answer has to come from the rate times the frame size.
  WavDescription fast = Described(1, 16, 100000000, 32, 1);
  EXPECT_EQ(CheckMergeFit({&fast}), MergeFit::kByteRateTooLarge);  // 6.4e9 bytes a second
}

TEST(MergeFormatTest, PlainTagsWhereTheyServe) {
  WavDescription pcm16 = Described(1, 1, 48000, 16, 10);
  WavDescription merged = MergedFormat({&pcm16, &pcm16});
  EXPECT_EQ(merged.fmt.formatTag, 1);
  // Two mono inputs make 2 channels of 2 bytes: 4 bytes a frame, 4 * 48000 = 192000 bytes a second
  // and 10 * 4 = 40 bytes of data.
  EXPECT_EQ(merged.fmt.channels, 2);
  EXPECT_EQ(merged.fmt.blockAlign, 4);
  EXPECT_EQ(merged.fmt.byteRate, 192000u);
  EXPECT_EQ(merged.dataSize, 40u);
  WavDescription float32 = Described(3, 1, 48000, 32, 10);
  merged = MergedFormat({&float32, &float32});
  EXPECT_EQ(merged.fmt.formatTag, 3);
  EXPECT_EQ(merged.fmt.kind, SampleKind::kFloat);
  // A third channel moves the merge from the plain tag to the extensible one. The float tag 3 then
  // lives in the subformat, and the decoded kind must stay float.
  merged = MergedFormat({&float32, &float32, &float32});
  EXPECT_EQ(merged.fmt.formatTag, kWaveFormatExtensible);
  EXPECT_EQ(merged.fmt.kind, SampleKind::kFloat);
  EXPECT_EQ(merged.fmt.subformatTag, 3);
}

// Samples in containers wider than their bits need are stated as extensible files state them;
// bits that need their whole container (12 in 2 bytes) keep the plain form.
TEST(MergeFormatTest, WiderContainersAreStatedAsExtensible) {
  WavDescription pcm24In4 = Described(1, 1, 48000, 24, 10, 4);
  WavDescription merged = MergedFormat({&pcm24In4, &pcm24In4});
  EXPECT_EQ(merged.fmt.formatTag, kWaveFormatExtensible);
  // In the extensible form the bits per sample give the container, 4 bytes or 32 bits, and the
  // valid bits keep the 24 that carry sound. Two such containers make the 8-byte frame.
  EXPECT_EQ(merged.fmt.bitsPerSample, 32);
  EXPECT_EQ(merged.fmt.validBits, 24);
  EXPECT_EQ(merged.fmt.blockAlign, 8);
  WavDescription pcm12 = Described(1, 1, 48000, 12, 10, 2);
  merged = MergedFormat({&pcm12, &pcm12});
  EXPECT_EQ(merged.fmt.formatTag, 1);
  EXPECT_EQ(merged.fmt.bitsPerSample, 12);
  EXPECT_EQ(merged.fmt.blockAlign, 4);
}

// Members share time 100 unless a test says otherwise, so a time difference appears where it is
// asked for. The channel count matters once a track list is added, because the two are weighed
// against each other.
FamilyMember Member(const char* family, uint32_t total, const char* index, uint64_t time = 100,
                    uint32_t channels = 1) {
  FamilyMember member;
  member.facts.familyUid = family;
  member.facts.totalFiles = total;
  member.facts.fileSetIndex = index;
  member.facts.hasTimeReference = true;
  member.facts.timeReference = time;
  member.channels = channels;
  return member;
}

// A track list of the recorder channels given, one per channel of the file in that order.
FamilyMember WithTracks(FamilyMember member, std::vector<const char*> channels) {
  member.facts.hasTrackList = true;
  member.facts.trackCount = static_cast<uint32_t>(channels.size());
  // Interleave numbers count from 1 by position in the file, whatever the recorder channel: a mono
  // file of channel 7 has interleave 1 and the name "Track 7".
  uint32_t interleave = 1;
  for (const char* channel : channels) {
    member.facts.tracks.push_back({channel, interleave++, std::string("Track ") + channel, ""});
  }
  return member;
}

// Reduces a report to the indexes present in each short set, not those missing from it, so one
// comparison checks both the number of sets and their contents.
std::vector<std::vector<std::string>> Indexes(const FamilyReport& report) {
  std::vector<std::vector<std::string>> sets;
  for (const IncompleteSet& set : report.incomplete) {
    sets.push_back(set.indexes);
  }
  return sets;
}

TEST(TakeFamilyTest, SetsAreWholeWithTotalFilesDistinctIndexes) {
  // A recorder's nine files of one take: the mix (A, channels 1-2) and tracks 3 to 10.
  std::vector<FamilyMember> take = {WithTracks(Member("F", 9, "A", 100, 2), {"1", "2"})};
  for (int channel = 3; channel <= 10; ++channel) {
    std::string index = std::to_string(channel);
    take.push_back(WithTracks(Member("F", 9, index.c_str()), {index.c_str()}));
  }
  FamilyReport report = CheckFamily(take);
  EXPECT_TRUE(report.incomplete.empty());
  EXPECT_TRUE(report.sameIndex.empty());
  EXPECT_TRUE(report.sameTrack.empty());
  // Position 4 holds index 6, after A, 3, 4 and 5. Eight distinct indexes remain of the nine
  // stated, so the set is short.
  take.erase(take.begin() + 4);
  EXPECT_EQ(Indexes(CheckFamily(take)),
            (std::vector<std::vector<std::string>>{{"A", "3", "4", "5", "7", "8", "9", "10"}}));

  // One family, two sets counted apart: the polyphonic file (A of 1) and its mono tracks.
  FamilyMember poly = WithTracks(Member("F", 1, "A", 100, 2), {"1", "2"});
  // The stated total tells the sets apart: the poly is 1 of 1, while these two are 2 of 2 under
  // the same family.
  FamilyMember boom = WithTracks(Member("F", 2, "1"), {"1"});
  FamilyMember lav = WithTracks(Member("F", 2, "2"), {"2"});
  report = CheckFamily({poly, boom, lav});
  EXPECT_TRUE(report.incomplete.empty());
  EXPECT_TRUE(report.otherFamily.empty());
  // The poly and one of its tracks: the other track's set is short, and the track is held twice.
  report = CheckFamily({poly, lav});
  EXPECT_EQ(Indexes(report), (std::vector<std::vector<std::string>>{{"2"}}));
  ASSERT_EQ(report.sameTrack.size(), 1u);
  // Both numbers are positions in the list handed to CheckFamily: 0 is the poly and 1 the mono
  // track that repeats its second channel.
  EXPECT_EQ(report.sameTrack[0].first, 0u);
  EXPECT_EQ(report.sameTrack[0].second, 1u);
  EXPECT_EQ(report.sameTrack[0].track, "Track 2");

  // An export that carries the poly's iXML: the set is whole, and index A is claimed twice.
  report = CheckFamily({poly, WithTracks(Member("F", 1, "A", 0, 2), {"1", "2"})});
  EXPECT_TRUE(report.incomplete.empty());
  ASSERT_EQ(report.sameIndex.size(), 1u);
  EXPECT_EQ(report.sameIndex[0].second, 1u);
  EXPECT_TRUE(report.sameTrack.empty()) << "the same member twice is said once";
}

TEST(TakeFamilyTest, ATrackListForAnotherFileCountsNoMembers) {
  // Mono files whose track list names all of the take's four tracks: it describes no one of them.
  FamilyMember first = WithTracks(Member("F", 4, "1"), {"1", "2", "3", "4"});
  FamilyMember second = WithTracks(Member("F", 4, "2"), {"1", "2", "3", "4"});
  FamilyReport report = CheckFamily({first, second});
  // Two of four indexes would normally make a short set, and the repeated lists would normally
  // give shared tracks. Four tracks listed for one channel rule out both findings.
  EXPECT_TRUE(report.incomplete.empty());
  EXPECT_TRUE(report.sameTrack.empty());
  // Without a track list, the set is counted.
  EXPECT_EQ(Indexes(CheckFamily({Member("F", 4, "1"), Member("F", 4, "2")})).size(), 1u);
}

TEST(TakeFamilyTest, OtherFamiliesAndTimes) {
  // Input 0 sets the family and the time. Input 2 belongs to another family, input 3 starts one
  // sample later, and the last states no family at all.
  std::vector<FamilyMember> members = {Member("A", 4, "1"), Member("A", 4, "2"),
                                       Member("B", 4, "3"), Member("A", 4, "4", 101),
                                       FamilyMember{}};
  FamilyReport report = CheckFamily(members);
  EXPECT_TRUE(report.hasFamily);
  EXPECT_EQ(report.familyInput, 0u);
  // Index 4 still counts for its set although its time differs, and B's index 3 does not fill the
  // gap in A's.
  EXPECT_EQ(Indexes(report), (std::vector<std::vector<std::string>>{{"1", "2", "4"}}));
  EXPECT_EQ(report.otherFamily, std::vector<size_t>{2});
  EXPECT_EQ(report.otherTime, std::vector<size_t>{3});

  // The family is the first one named; a file set too large to be real is not counted.
  report =
      CheckFamily({FamilyMember{}, Member("A", 0xFFFFFFFFu, "7"), Member("A", 0xFFFFFFFFu, "8")});
  EXPECT_EQ(report.familyInput, 1u);
  EXPECT_TRUE(report.incomplete.empty());
  EXPECT_FALSE(CheckFamily({FamilyMember{}, FamilyMember{}}).hasFamily);
}

TEST(TakeFamilyTest, SetOrderPutsNamesThenNumbersThenFilesWithoutAnIndex) {
  std::vector<TakeFacts> facts;
  for (const char* index : {"10", "", "A", "3", "", "9", "3"}) {
    facts.push_back(Member("F", 9, index).facts);
  }
  // The values are input positions. Numbers sort by value, so 9 (position 5) comes before 10
  // (position 0), and the two 3s keep their input order, 3 then 6.
  EXPECT_EQ(SetOrder(facts), (std::vector<size_t>{2, 3, 6, 5, 0, 1, 4}));
}

// Three mono 16-bit tracks of 400,000 frames: the output's 2.4 MB take three blocks.
class MergeWriterTest : public ::testing::Test {
 protected:
  // The merge must span several blocks, so that a change made at the first block lands while input
  // is still to be read.
  static constexpr size_t kFrames = 400000;

  MergeWriterTest() {
    for (int i = 0; i < 3; ++i) {
      std::string name = dir_.File("T" + std::to_string(i) + ".wav");
      testing::WriteBytes(
          name, CanonicalWav({1, 1, 48000, 16}, Samples(2 * kFrames, static_cast<uint8_t>(i + 1))));
      PlannedInput input;
      input.path = name;
      DescribeWav(name.c_str(), &input.description);
      inputs_.push_back(input);
    }
    // Planning happens here, before the test body, so whatever a test does to the files comes
    // after the plan. A constructor cannot use ASSERT, which returns a value, so a fault is
    // recorded and the body still runs.
    EXPECT_EQ(PlanMerge(inputs_, {}, &plan_).fault, MergeFault::kNone);
    services_.outputPath = out_;
  }

  std::vector<std::string> Names() const { return testing::SortedNames(dir_.path()); }

  // Must be declared before out_, whose initializer calls it.
  testing::TempDir dir_;
  std::string out_ = dir_.File("take.wav");
  std::vector<PlannedInput> inputs_;
  MergePlan plan_;
  testing::RecordingServices services_;
};

TEST_F(MergeWriterTest, WritesEveryFrameAndNamesTheOutputAtTheEnd) {
  ASSERT_TRUE(MergeWavs(plan_, services_));
  EXPECT_EQ(services_.messages, std::vector<JoinMessage>{JoinMessage::kCompleted});
  EXPECT_EQ(services_.subjects, std::vector<std::string>{out_});
  EXPECT_EQ(services_.blocks.size(), 3u);
  EXPECT_EQ(services_.blocks.back(), 6 * kFrames);
  std::vector<uint8_t> out = testing::ReadBytes(out_);
  // The header takes 68 bytes, not 44, because three channels need the extensible form: 12 for
  // RIFF and WAVE, 8 + 40 for fmt and 8 for the data chunk's head.
  ASSERT_EQ(out.size(), 68 + 6 * kFrames);
  std::vector<std::vector<uint8_t>> tracks;
  for (int i = 0; i < 3; ++i) {
    tracks.push_back(Samples(2 * kFrames, static_cast<uint8_t>(i + 1)));
  }
  // Checks the first, middle and last frames. Track k's sample in frame f starts at 68 + 6f + 2k;
  // for f = 399999 and k = 2 that is 2400066, so its second byte is the last of the file's
  // 2400068.
  for (size_t f : {size_t{0}, kFrames / 2, kFrames - 1}) {
    for (size_t k = 0; k < 3; ++k) {
      EXPECT_EQ(out[68 + 6 * f + 2 * k], tracks[k][2 * f]) << f << " " << k;
      EXPECT_EQ(out[68 + 6 * f + 2 * k + 1], tracks[k][2 * f + 1]) << f << " " << k;
    }
  }
}

TEST_F(MergeWriterTest, AnInputThatChangedSincePlanningStopsItBeforeTheOutputExists) {
  // One 2-byte frame fewer than planned. The file is still a valid WAV, so it is the comparison
  // with the plan that must stop the merge.
  testing::WriteBytes(inputs_[1].path, CanonicalWav({1, 1, 48000, 16}, Samples(2 * kFrames - 2)));
  EXPECT_FALSE(MergeWavs(plan_, services_));
  EXPECT_EQ(services_.messages, std::vector<JoinMessage>{JoinMessage::kInputChanged});
  EXPECT_EQ(services_.subjects, std::vector<std::string>{inputs_[1].path});
  EXPECT_EQ(Names(), (std::vector<std::string>{"T0.wav", "T1.wav", "T2.wav"}));
}

TEST_F(MergeWriterTest, AnInputCutShortDuringTheMergeLeavesTheOldOutput) {
  testing::WriteBytes(out_, {'o', 'l', 'd'});
  // Leaves 400000 of the track's 800000 data bytes while its header still states them all. The cut
  // comes after the first block, too late for the check made before the output exists, so a failed
  // read has to report it: kInputDataBroken, not kInputChanged.
  services_.onFirstBlock = [&] { std::filesystem::resize_file(inputs_[2].path, 44 + kFrames); };
  EXPECT_FALSE(MergeWavs(plan_, services_));
  EXPECT_EQ(services_.messages, std::vector<JoinMessage>{JoinMessage::kInputDataBroken});
  EXPECT_EQ(services_.subjects, std::vector<std::string>{inputs_[2].path});
  EXPECT_EQ(testing::ReadBytes(out_), (std::vector<uint8_t>{'o', 'l', 'd'}));
  // The exact listing also shows that the unfinished output is gone.
  EXPECT_EQ(Names(), (std::vector<std::string>{"T0.wav", "T1.wav", "T2.wav", "take.wav"}));
}

TEST_F(MergeWriterTest, AnInputIsNeverTheOutputAndAnOverwriteIsAsked) {
  services_.outputPath = inputs_[0].path;
  EXPECT_FALSE(MergeWavs(plan_, services_));
  EXPECT_EQ(services_.messages, std::vector<JoinMessage>{JoinMessage::kOutputIsAnInput});
  EXPECT_EQ(testing::ReadBytes(inputs_[0].path).size(), 44 + 2 * kFrames);

  testing::WriteBytes(out_, {'o', 'l', 'd'});
  // The recorder only adds to its lists, so the first refusal's message must go before the second
  // merge is judged.
  services_.messages.clear();
  services_.outputPath = out_;
  services_.overwrite = false;
  EXPECT_FALSE(MergeWavs(plan_, services_));
  EXPECT_TRUE(services_.messages.empty());
  // The counter was not reset, so 1 also shows that the refused first merge never asked about
  // overwriting. Answering no ends the merge without a message.
  EXPECT_EQ(services_.overwriteQuestions, 1);
  EXPECT_EQ(testing::ReadBytes(out_), (std::vector<uint8_t>{'o', 'l', 'd'}));
}

}  // namespace
}  // namespace vorlandix
