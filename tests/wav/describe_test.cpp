// The chunk walk's full description: containers, sample formats, the data the file states and
// holds, and one reason for each kind of damage. The dialog's probe is a view on the same walk
// (probe_test.cpp); these cases pin what the command line builds on.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "tests/common/bytes.h"
#include "tests/common/temp_dir.h"
#include "tests/common/wav_builder.h"
#include "wav/format/probe.h"
#include "wav/format/wav_description.h"
#include "wav/plan/join_rule.h"

namespace vorlandix {
namespace {

using testing::Concat;
using testing::Le16;
using testing::Le32;
using testing::Le64;
using testing::PcmFormat;
using testing::Samples;
using testing::WavBuilder;

// KSDATAFORMAT_SUBTYPE_PCM (1) or _IEEE_FLOAT (3); another tail makes an unknown GUID.
std::vector<uint8_t> Subformat(uint16_t tag, uint8_t last = 0x71) {
  // The tag fills the low two bytes of the GUID and the fourteen fixed bytes the rest, 16 in all.
  // Only the final byte can be varied, so a GUID with last = 0x72 still carries tag 1 and must be
  // refused for its tail alone.
  return Concat({Le16(tag), {0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, last}});
}

// A 40-byte WAVE_FORMAT_EXTENSIBLE body: 6 channels of 24 bits in 32-bit containers here.
std::vector<uint8_t> ExtensibleBody(uint16_t channels, uint16_t bits, uint16_t validBits,
                                    uint32_t mask, const std::vector<uint8_t>& subformat) {
  // The tag 0xFFFE marks the format as extensible. The 22 that follows the 16 common bytes is the
  // size of what comes after it: 2 for the valid bits, 4 for the mask and 16 for the GUID.
  PcmFormat f{0xFFFE, channels, 48000, bits};
  return Concat({testing::FmtBody(f), Le16(22), Le16(validBits), Le32(mask), subformat});
}

// RF64/BW64: ds64 first (RIFF size, data size, frame count, an empty table).
WavBuilder Rf64(const std::string& magic, uint64_t dataSize) {
  WavBuilder b;
  // All ones in the 32-bit RIFF size means that the real size stands in ds64. The cases do the
  // same with the data chunk's size.
  b.Magic(magic).RiffSize(0xFFFFFFFFu);
  // Three 64-bit numbers and a 32-bit table length make a body of 28 bytes. The frame count is
  // that of 4-byte frames, so 40 data bytes give 10.
  b.Chunk("ds64", Concat({Le64(dataSize + 100), Le64(dataSize), Le64(dataSize / 4), Le32(0)}));
  return b;
}

WavDescription Describe(const std::vector<uint8_t>& bytes) {
  MemorySource source(bytes.data(), static_cast<int64_t>(bytes.size()));
  WavDescription d;
  // Filling the description with junk first shows up any field the walk leaves unset: an expected
  // 0 or kOther then passes only if it was really written. This needs WavDescription to stay a
  // type that may be filled bytewise.
  std::memset(&d, 0xA5, sizeof d);
  DescribeWavSource(source, &d);
  return d;
}

// One file and what must be said of it. The defaults are the answer for a file refused before its
// format is understood, so such a row can stop after the problem, or after the container as
// Rf64WithoutDs64 does.
struct DescribeCase {
  const char* name;
  std::vector<uint8_t> bytes;
  WavProblem problem;
  WavContainer container = WavContainer::kRiff;
  SampleKind kind = SampleKind::kOther;
  // The size the file states, against dataPresent, the bytes that are really there. A chunk
  // stating 1000 with 8 bytes behind it gives 1000 and 8.
  uint64_t dataSize = 0;
  uint64_t dataPresent = 0;
  // The rows that set this are all RIFF files with the plain PCM tag. Float, extensible and RF64
  // files keep false even where the walk finds no problem.
  bool dialogAccepts = false;
  // What the dialog's rule copies of a file it accepts: the stated size in whole frames of the
  // channels and bits, all of it where they make no frame.
  uint64_t dialogSize = 0;
};

// GoogleTest finds this through the type's namespace and uses it in failure messages. Without it a
// failing case would be printed as the raw bytes of the struct.
void PrintTo(const DescribeCase& c, std::ostream* os) {
  *os << c.name;
}

// Builds every file in memory, so a row needs nothing on disk and the 5 GiB one costs only its
// header and 8 bytes.
std::vector<DescribeCase> Cases() {
  const PcmFormat cd;
  const PcmFormat float32{3, 2, 48000, 32};
  auto ext24 = ExtensibleBody(6, 32, 24, 0x3F, Subformat(1));
  auto extFloat = ExtensibleBody(2, 32, 32, 0x3, Subformat(3));
  auto floatBlockAlign6 = testing::FmtBody(float32);
  // Bytes 12 and 13 of a fmt body are the block align, low byte first. A stereo frame of 32-bit
  // samples takes 8 bytes; 6 leaves 3 for each sample, too few for its bits.
  floatBlockAlign6[12] = 6;
  // 24-bit stereo in 4-byte containers, and 16-bit stereo in a block of 5 (no whole samples).
  auto pcm24In4 = testing::FmtBody({1, 2, 48000, 24});
  // A block of 8 gives each of the two samples 4 bytes, room enough for 24 bits, so the walk
  // accepts it. The dialog's rule goes by channels and bits instead, 6 bytes a frame, and cuts 16
  // bytes to 12.
  pcm24In4[12] = 8;
  auto pcmBlockAlign5 = testing::FmtBody(cd);
  pcmBlockAlign5[12] = 5;
  using P = WavProblem;
  using C = WavContainer;
  using K = SampleKind;
  // What was read before the damage stays in the description, so NoData and ChunkPastEnd still
  // expect kPcm. A stated size of 0 is kUnfinalized when loose samples follow, but kNone when a
  // proper chunk or the end of the file does.
  return {
      {"Pcm16", testing::CanonicalWav(cd, Samples(40)), P::kNone, C::kRiff, K::kPcm, 40, 40, true,
       40},
      {"Pcm24At18ByteFmt", WavBuilder().Fmt({1, 2, 48000, 24}, Le16(0)).Data(Samples(12)).Bytes(),
       P::kNone, C::kRiff, K::kPcm, 12, 12, true, 12},
      {"Float32", WavBuilder().Fmt(float32).Data(Samples(16)).Bytes(), P::kNone, C::kRiff,
       K::kFloat, 16, 16},
      {"Extensible6ch24", WavBuilder().Chunk("fmt ", ext24).Data(Samples(48)).Bytes(), P::kNone,
       C::kRiff, K::kPcm, 48, 48},
      {"ExtensibleFloat", WavBuilder().Chunk("fmt ", extFloat).Data(Samples(16)).Bytes(), P::kNone,
       C::kRiff, K::kFloat, 16, 16},
      {"ExtensibleUnknownGuid",
       WavBuilder()
           .Chunk("fmt ", ExtensibleBody(2, 16, 16, 3, Subformat(1, 0x72)))
           .Data(Samples(4))
           .Bytes(),
       P::kUnsupportedFormat},
      {"ExtensibleAdpcmSubformat",
       WavBuilder()
           .Chunk("fmt ", ExtensibleBody(2, 4, 4, 3, Subformat(2)))
           .Data(Samples(4))
           .Bytes(),
       P::kUnsupportedFormat},
      {"ExtensibleCutAt18",
       WavBuilder().Fmt({0xFFFE, 2, 44100, 16}, Le16(0)).Data(Samples(4)).Bytes(),
       P::kFormatTooShort},
      {"Adpcm", WavBuilder().Fmt({2, 1, 8000, 4}, Le16(0)).Data(Samples(4)).Bytes(),
       P::kUnsupportedFormat},
      {"ALaw", WavBuilder().Fmt({6, 1, 8000, 8}).Data(Samples(4)).Bytes(), P::kUnsupportedFormat},
      {"Fmt14", WavBuilder().Chunk("fmt ", std::vector<uint8_t>(14, 1)).Data(Samples(4)).Bytes(),
       P::kFormatTooShort},
      {"Rf64", Rf64("RF64", 40).Fmt(cd).ChunkWithSize("data", 0xFFFFFFFFu, Samples(40)).Bytes(),
       P::kNone, C::kRf64, K::kPcm, 40, 40},
      {"Bw64WithBext",
       Rf64("BW64", 8)
           .Chunk("bext", std::vector<uint8_t>(602, 0x20))
           .Fmt(float32)
           .ChunkWithSize("data", 0xFFFFFFFFu, Samples(8))
           .Bytes(),
       P::kNone, C::kBw64, K::kFloat, 8, 8},
      {"Rf64WithoutDs64", WavBuilder().Magic("RF64").Fmt(cd).Data(Samples(4)).Bytes(), P::kNoDs64,
       C::kRf64},
      // A sparse RF64 file states more than 4 GiB; only its header is here.
      {"Rf64StatingFiveGiB",
       Rf64("RF64", 5ull << 30).Fmt(cd).ChunkWithSize("data", 0xFFFFFFFFu, Samples(8)).Bytes(),
       P::kUnfinalized, C::kRf64, K::kPcm, 5ull << 30, 8},
      {"UnfinalizedZeroSize", WavBuilder().Fmt(cd).ChunkWithSize("data", 0, Samples(8)).Bytes(),
       P::kUnfinalized, C::kRiff, K::kPcm, 0, 0, true, 0},
      {"UnfinalizedAllOnes",
       WavBuilder().Fmt(cd).ChunkWithSize("data", 0xFFFFFFFFu, Samples(8)).Bytes(), P::kUnfinalized,
       C::kRiff, K::kPcm, 0xFFFFFFFFu, 8, true, 0xFFFFFFFCu},
      {"UnfinalizedPastTheEnd",
       WavBuilder().Fmt(cd).ChunkWithSize("data", 1000, Samples(8)).Bytes(), P::kUnfinalized,
       C::kRiff, K::kPcm, 1000, 8, true, 1000},
      {"EmptyDataThenList",
       WavBuilder().Fmt(cd).Data({}).Chunk("LIST", testing::Le32(0x4F464E49)).Bytes(), P::kNone,
       C::kRiff, K::kPcm, 0, 0, true, 0},
      {"EmptyDataEndingTheFile", testing::CanonicalWav(cd, {}), P::kNone, C::kRiff, K::kPcm, 0, 0,
       true, 0},
      {"NotWave", WavBuilder().Form("AVI ").Fmt(cd).Data(Samples(4)).Bytes(), P::kNotWave},
      {"Empty", {}, P::kNotWave},
      {"NoFmt", WavBuilder().Chunk("LIST", {}).Bytes(), P::kNoFormat},
      {"NoData", WavBuilder().Fmt(cd).Chunk("LIST", {}).Bytes(), P::kNoData, C::kRiff, K::kPcm},
      {"ChunkPastEnd", WavBuilder().Fmt(cd).ChunkWithSize("LIST", 900, {}).Bytes(),
       P::kChunkPastEnd, C::kRiff, K::kPcm},
      {"HeaderCutShort", WavBuilder().Fmt(cd).Raw({'d', 'a', 't'}).Bytes(), P::kChunkPastEnd,
       C::kRiff, K::kPcm},
      {"FmtAfterTheOnlyData", WavBuilder().Data(Samples(4)).Fmt(cd).Bytes(), P::kFormatAfterData,
       C::kRiff, K::kPcm},
      // Formats that describe no audio reach their data, and the dialog's rule, which asks for
      // the tag alone, still takes a PCM one, all of its data where its frames hold no byte.
      {"NoChannels", WavBuilder().Fmt({1, 0, 44100, 16}).Data(Samples(5)).Bytes(), P::kNoAudio,
       C::kRiff, K::kPcm, 5, 5, true, 5},
      {"NoBits", WavBuilder().Fmt({1, 2, 44100, 0}).Data(Samples(5)).Bytes(), P::kNoAudio, C::kRiff,
       K::kPcm, 5, 5, true, 5},
      {"NoRate", WavBuilder().Fmt({1, 2, 0, 16}).Data(Samples(5)).Bytes(), P::kNoAudio, C::kRiff,
       K::kPcm, 5, 5, true, 4},
      {"Pcm24In4Bytes", WavBuilder().Chunk("fmt ", pcm24In4).Data(Samples(16)).Bytes(), P::kNone,
       C::kRiff, K::kPcm, 16, 16, true, 12},
      {"PcmBlockAlignNotAFrame",
       WavBuilder().Chunk("fmt ", pcmBlockAlign5).Data(Samples(10)).Bytes(), P::kNoAudio, C::kRiff,
       K::kPcm, 10, 10, true, 8},
      {"FloatBlockAlignNotAFrame",
       WavBuilder().Chunk("fmt ", floatBlockAlign6).Data(Samples(6)).Bytes(), P::kNoAudio, C::kRiff,
       K::kFloat, 6, 6},
  };
}

class DescribeTest : public ::testing::TestWithParam<DescribeCase> {};

// Runs each file through both readers: the full walk, whose fields are compared one by one, and
// the dialog's probe, which gives only a yes or no.
TEST_P(DescribeTest, ProblemContainerKindAndSizes) {
  const DescribeCase& c = GetParam();
  WavDescription d = Describe(c.bytes);
  EXPECT_EQ(d.problem, c.problem);
  EXPECT_EQ(d.container, c.container);
  EXPECT_EQ(d.fmt.kind, c.kind);
  EXPECT_EQ(d.dataSize, c.dataSize);
  EXPECT_EQ(d.dataPresent, c.dataPresent);
  // The length is that of the whole source whatever the problem, 0 for the empty file included.
  EXPECT_EQ(d.fileLength, static_cast<int64_t>(c.bytes.size()));
  // The dialog's rule is a strict view on the same description.
  MemorySource source(c.bytes.data(), static_cast<int64_t>(c.bytes.size()));
  WavInfo info{};
  EXPECT_EQ(ProbeWavSource(source, &info), c.dialogAccepts ? 1 : 0);
  if (c.dialogAccepts) {
    // Checked only for accepted files, as the other rows leave dialogSize at its default. The rule
    // starts from the stated size, not the bytes present: 0xFFFFFFFF in 4-byte frames becomes
    // 0xFFFFFFFC although 8 bytes are there.
    EXPECT_EQ(DialogJoinRule().DataSize(d), c.dialogSize);
  }
}

// The name becomes part of the test's name, so each case needs one of its own made of letters and
// digits; GoogleTest rejects duplicates, spaces and punctuation.
std::string CaseName(const ::testing::TestParamInfo<DescribeCase>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Files, DescribeTest, ::testing::ValuesIn(Cases()), CaseName);

TEST(DescribeFormatTest, KeepsTheFmtChunkAsItStandsAndDecodesTheExtension) {
  auto body = ExtensibleBody(6, 32, 24, 0x3F, Subformat(1));
  WavDescription d = Describe(WavBuilder().Chunk("fmt ", body).Data(Samples(48)).Bytes());
  // This stops the test on a wrong size, since the comparison below covers all 40 bytes of the
  // body.
  ASSERT_EQ(d.formatSize, 40u);
  EXPECT_EQ(std::memcmp(d.formatBody, body.data(), body.size()), 0);
  EXPECT_EQ(d.fmt.formatTag, 0xFFFE);
  EXPECT_EQ(d.fmt.channels, 6);
  EXPECT_EQ(d.fmt.bitsPerSample, 32);
  EXPECT_EQ(d.fmt.extensionSize, 22);
  EXPECT_EQ(d.fmt.validBits, 24);
  EXPECT_EQ(d.fmt.channelMask, 0x3Fu);
  EXPECT_EQ(d.fmt.subformatTag, 1);
  // 12 bytes of RIFF header, the fmt chunk's 8-byte header with its 40-byte body, and the data
  // chunk's own header: the samples start at 68.
  EXPECT_EQ(d.dataOffset, 12 + 48 + 8);
  // A frame is 6 channels of 4 bytes, the container's size and not the 24 valid bits, so 48 bytes
  // hold 2 frames.
  EXPECT_EQ(FrameCount(d, d.dataSize), 2u);
}

TEST(DescribeFormatTest, SameSamplesComparesWhatDescribesTheSamplesOnly) {
  auto describe = [](const std::vector<uint8_t>& fmt) {
    return Describe(WavBuilder().Chunk("fmt ", fmt).Data(Samples(4)).Bytes());
  };
  auto base = ExtensibleBody(2, 24, 24, 3, Subformat(1));
  WavDescription a = describe(base);
  // Overwrites one field, given by its offset in the fmt body, in a fresh copy of base. Changes
  // therefore never add up, and each comparison below tests a single field.
  auto with = [&](size_t at, std::vector<uint8_t> bytes) {
    auto body = base;
    std::copy(bytes.begin(), bytes.end(), body.begin() + static_cast<std::ptrdiff_t>(at));
    return describe(body);
  };
  EXPECT_TRUE(SameSamples(a, a));
  EXPECT_TRUE(SameSamples(a, with(8, Le32(1))));       // byte rate
  // The chunk still has its 40 bytes; only the stated extension size goes from 22 to 24, which
  // says nothing about the samples.
  EXPECT_TRUE(SameSamples(a, with(16, Le16(24))));     // cbSize
  EXPECT_FALSE(SameSamples(a, with(2, Le16(1))));      // channels
  EXPECT_FALSE(SameSamples(a, with(4, Le32(44100))));  // rate
  EXPECT_FALSE(SameSamples(a, with(12, Le16(8))));     // block align
  EXPECT_FALSE(SameSamples(a, with(14, Le16(32))));    // bits
  EXPECT_FALSE(SameSamples(a, with(18, Le16(20))));    // valid bits
  EXPECT_FALSE(SameSamples(a, with(20, Le32(4))));     // channel mask
  EXPECT_FALSE(SameSamples(a, with(24, Le16(3))));     // subformat
  WavDescription pcm = Describe(testing::CanonicalWav({1, 2, 44100, 24}, Samples(6)));
  EXPECT_FALSE(SameSamples(a, pcm));  // the same samples under another tag are another format
}

// A source that counts the seeks that move: an ordinary file is read in one block from 0.
class CountingSource final : public ByteSource {
 public:
  explicit CountingSource(std::vector<uint8_t> bytes)
      : bytes_(std::move(bytes)), inner_(bytes_.data(), static_cast<int64_t>(bytes_.size())) {}
  int32_t Read(void* buffer, int32_t count) override {
    int32_t n = inner_.Read(buffer, count);
    // Counts the bytes really delivered, so a short read at the end of the file keeps the position
    // true.
    position_ += n;
    return n;
  }
  int64_t SeekTo(int64_t position) override {
    // A seek to where the last read ended moves nothing and is free, so the walk may seek before
    // each read without raising the count.
    if (position != position_) {
      ++moves;
    }
    position_ = inner_.SeekTo(position);
    return position_;
  }
  int64_t Length() override { return inner_.Length(); }
  int moves = 0;

 private:
  // Must stay declared before inner_, which the constructor builds from this vector's data;
  // members are initialised in the order of their declaration.
  std::vector<uint8_t> bytes_;
  MemorySource inner_;
  int64_t position_ = 0;
};

// The 100000 bytes of samples in the first file must not be read through or skipped by a seek. In
// the second, a LIST chunk as large pushes the data header out of the first block, and one seek
// has to reach it.
TEST(DescribeCostTest, AnOrdinaryFileCostsNoSeekAndAFarDataChunkOne) {
  CountingSource ordinary(
      WavBuilder().Chunk("JUNK", std::vector<uint8_t>(28, 0)).Fmt().Data(Samples(100000)).Bytes());
  WavDescription d;
  DescribeWavSource(ordinary, &d);
  EXPECT_EQ(d.problem, WavProblem::kNone);
  EXPECT_EQ(ordinary.moves, 0);
  CountingSource far(WavBuilder().Fmt().Chunk("LIST", Samples(100000)).Data(Samples(8)).Bytes());
  DescribeWavSource(far, &d);
  EXPECT_EQ(d.problem, WavProblem::kNone);
  EXPECT_EQ(far.moves, 1);
}

TEST(DescribeFileTest, MissingFilesAndFoldersHaveTheirOwnReasons) {
  testing::TempDir dir;
  WavDescription d;
  DescribeWav(dir.File("absent.wav").c_str(), &d);
  EXPECT_EQ(d.problem, WavProblem::kMissing);
  // A missing folder on the way must give the same reason as a missing file, though Windows
  // reports the two with different error codes.
  DescribeWav(dir.File("nowhere/absent.wav").c_str(), &d);
  EXPECT_EQ(d.problem, WavProblem::kMissing);
  // The folder's name ends in .wav, so only what the path really is can tell it from a file.
  std::filesystem::create_directory(dir.path() / "folder.wav");
  DescribeWav(dir.File("folder.wav").c_str(), &d);
  EXPECT_EQ(d.problem, WavProblem::kNotRegular);
  WavInfo info{};
  EXPECT_EQ(ProbeWav(dir.File("folder.wav").c_str(), &info), 0);
  // The same description is used again after three refusals, so this also shows that nothing of an
  // earlier problem is left behind.
  testing::WriteBytes(dir.File("ok.wav"), testing::CanonicalWav({}, Samples(8)));
  DescribeWav(dir.File("ok.wav").c_str(), &d);
  EXPECT_EQ(d.problem, WavProblem::kNone);
  EXPECT_EQ(d.dataSize, 8u);
}

}  // namespace
}  // namespace vorlandix
