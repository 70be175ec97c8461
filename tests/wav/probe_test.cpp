// The probe walks chunk headers: what it accepts, where it says the samples are, and that it
// leaves the caller's record alone on every rejection. Each case runs twice: from memory
// through the byte-source seam, and from a real file through the file layer.
#include "wav/format/probe.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/files/file_io.h"
#include "tests/common/bytes.h"
#include "tests/common/temp_dir.h"
#include "tests/common/wav_builder.h"

namespace vorlandix {
namespace {

using testing::Concat;
using testing::Le16;
using testing::Le32;
using testing::PcmFormat;
using testing::Samples;
using testing::Text;
using testing::WavBuilder;

std::vector<uint8_t> Prefix(const std::vector<uint8_t>& bytes, size_t n) {
  return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)};
}

struct ProbeCase {
  const char* name;
  std::vector<uint8_t> bytes;
  bool usable;
  int32_t dataOffset = 0;
  uint32_t dataSize = 0;
};

void PrintTo(const ProbeCase& c, std::ostream* os) {
  *os << c.name;
}

PcmFormat Mono8k() {
  PcmFormat f;
  f.channels = 1;
  f.sampleRate = 8000;
  f.bitsPerSample = 8;
  return f;
}

std::vector<ProbeCase> Cases() {
  const PcmFormat cd;
  std::vector<ProbeCase> cases = {
      {"Canonical", testing::CanonicalWav(cd, Samples(400)), true, 44, 400},
      {"EmptyDataChunk", testing::CanonicalWav(cd, {}), true, 44, 0},
      {"Fmt18WithExtensionSize", WavBuilder().Fmt(cd, Le16(0)).Data(Samples(4)).Bytes(), true, 46,
       4},
      {"Fmt14IsTooSmall",
       WavBuilder().Chunk("fmt ", Prefix(FmtBody(cd), 14)).Data(Samples(4)).Bytes(), false},
      {"FloatFormatTag", WavBuilder().Fmt({3, 2, 44100, 32}).Data(Samples(8)).Bytes(), false},
      {"ExtensibleFormatTag",
       WavBuilder().Fmt({0xFFFE, 2, 44100, 16}, Le16(22)).Data(Samples(8)).Bytes(), false},
      // The words "data" and "fmt " inside LIST text or a bext description are text, never a
      // chunk: only chunk headers on the walk count.
      {"ListTextContainingData",
       WavBuilder()
           .Fmt(cd)
           .Chunk("LIST", Concat({Text("INFOICMT"), Le32(10), Text("metadata!!")}))
           .Data(Samples(6))
           .Bytes(),
       true, 36 + 8 + 22 + 8, 6},
      {"BextBeforeFmtContainingFmtAndData",
       WavBuilder().Chunk("bext", Text("fmt data fmt data ")).Fmt(cd).Data(Samples(6)).Bytes(),
       true, 12 + 8 + 18 + 24 + 8, 6},
      {"JunkBeforeFmt",
       WavBuilder().Chunk("JUNK", std::vector<uint8_t>(28, 0)).Fmt(cd).Data(Samples(2)).Bytes(),
       true, 12 + 36 + 24 + 8, 2},
      {"DataBeforeFmtOnly", WavBuilder().Data(Samples(4)).Fmt(cd).Bytes(), false},
      {"DataBeforeFmtAndAgainAfter",
       WavBuilder().Data(Samples(4)).Fmt(cd).Data(Samples(10)).Bytes(), true, 12 + 12 + 24 + 8, 10},
      {"SecondFmtIsIgnored", WavBuilder().Fmt(cd).Fmt({3, 1, 8000, 32}).Data(Samples(2)).Bytes(),
       true, 12 + 48 + 8, 2},
      {"OddChunkWithPad",
       WavBuilder().Fmt(cd).Chunk("LIST", Text("INFOabc")).Data(Samples(2)).Bytes(), true,
       36 + 16 + 8, 2},
      {"OddChunkWithoutPad",
       WavBuilder().Fmt(cd).Chunk("LIST", Text("INFOabc"), false).Data(Samples(2)).Bytes(), true,
       36 + 15 + 8, 2},
      // Behind a missing pad the padded position reads "ata" and the size's low byte, 'A' here:
      // printable, yet not a chunk.
      {"OddChunkWithoutPadBeforeAPrintableSize",
       WavBuilder().Fmt(cd).Chunk("LIST", Text("INFOabc"), false).Data(Samples(65)).Bytes(), true,
       36 + 15 + 8, 65},
      {"OddChunkWithZeroPadBeforeAPrintableSize",
       WavBuilder().Fmt(cd).Chunk("LIST", Text("INFOabc")).Data(Samples(65)).Bytes(), true,
       36 + 16 + 8, 65},
      // Writers that pad with a printable byte: the padded position begins the next chunk, the
      // unpadded one reads the pad and three letters of a tag.
      {"OddChunkWithSpacePadBeforeData",
       WavBuilder()
           .Fmt(cd)
           .Chunk("LIST", Text("INFOabc"), false)
           .Raw({0x20})
           .Data(Samples(4))
           .Bytes(),
       true, 36 + 16 + 8, 4},
      {"OddChunkWithLetterPadBeforeList",
       WavBuilder()
           .Fmt(cd)
           .Chunk("bext", Text("abc"), false)
           .Raw({0x41})
           .Chunk("LIST", Text("INFO"))
           .Data(Samples(2))
           .Bytes(),
       true, 36 + 12 + 12 + 8, 2},
      // No pad, and the data chunk behind it claims more than the file holds: its tag alone
      // makes it a chunk.
      {"OddChunkWithoutPadBeforeUnfinalizedData",
       WavBuilder()
           .Fmt(cd)
           .Chunk("LIST", Text("INFOabc"), false)
           .ChunkWithSize("data", 1000000, Samples(10))
           .Bytes(),
       true, 36 + 15 + 8, 1000000},
      {"OddDataBeforeFmtWithoutPad",
       WavBuilder().Data(Samples(3), false).Fmt(cd).Data(Samples(2)).Bytes(), true,
       12 + 11 + 24 + 8, 2},
      {"DataSizeBeyondTheEndIsTakenAsStored",
       WavBuilder().Fmt(cd).ChunkWithSize("data", 1000000, Samples(10)).Bytes(), true, 44, 1000000},
      {"DataHeaderEndingTheFile", WavBuilder().Fmt(cd).ChunkWithSize("data", 7, {}).Bytes(), true,
       44, 7},
      {"ListSizeBeyondTheEnd",
       WavBuilder().Fmt(cd).ChunkWithSize("LIST", 5000, Text("INFO")).Data(Samples(4)).Bytes(),
       false},
      {"FmtSizeBeyondTheEnd",
       WavBuilder().ChunkWithSize("fmt ", 100000, FmtBody(cd)).Data(Samples(4)).Bytes(), false},
      {"FmtSizeNegativeAsSigned",
       WavBuilder().ChunkWithSize("fmt ", 0x80000010u, FmtBody(cd)).Data(Samples(4)).Bytes(),
       false},
      {"ChunkSizeAllOnes",
       WavBuilder().Fmt(cd).ChunkWithSize("JUNK", 0xFFFFFFFFu, {}).Data(Samples(4)).Bytes(), false},
      {"ZeroRiffSize", WavBuilder().Fmt(cd).Data(Samples(4)).RiffSize(0).Bytes(), true, 44, 4},
      {"HugeRiffSize", WavBuilder().Fmt(cd).Data(Samples(4)).RiffSize(0xFFFFFFFFu).Bytes(), true,
       44, 4},
      {"AviForm", WavBuilder().Form("AVI ").Fmt(cd).Data(Samples(4)).Bytes(), false},
      {"NotRiff", Concat({Text("RIFX"), Le32(36), Text("WAVEfmt ")}), false},
      {"EmptyFile", {}, false},
      {"NoDataChunk", WavBuilder().Fmt(cd).Chunk("LIST", Text("INFO")).Bytes(), false},
  };

  // Many empty chunks push the data chunk far beyond the first block the probe reads.
  WavBuilder many;
  many.Fmt(Mono8k());
  for (int i = 0; i < 2000; ++i) {
    many.Chunk("JUNK", {});
  }
  uint32_t dataAt = many.size();
  cases.push_back({"ThousandsOfChunks", many.Data(Samples(3)).Bytes(), true,
                   static_cast<int32_t>(dataAt + 8), 3});

  // A file cut anywhere inside its headers is rejected; cut right behind the data chunk's
  // size field it is usable, with its samples starting at the end of the file.
  std::vector<uint8_t> canonical = testing::CanonicalWav(cd, Samples(8));
  for (size_t cut = 0; cut < 44; cut += 1) {
    cases.push_back({"Cut", Prefix(canonical, cut), false});
  }
  cases.push_back({"CutBehindDataSize", Prefix(canonical, 44), true, 44, 8});
  return cases;
}

class ProbeTest : public ::testing::TestWithParam<ProbeCase> {};

WavInfo Sentinel() {
  WavInfo info;
  std::memset(&info, 0xA5, sizeof info);
  return info;
}

void ExpectResult(const ProbeCase& c, int result, const WavInfo& info) {
  if (!c.usable) {
    EXPECT_EQ(result, 0);
    WavInfo untouched = Sentinel();
    EXPECT_EQ(std::memcmp(&info, &untouched, sizeof info), 0) << "the record must not change";
    return;
  }
  ASSERT_EQ(result, 1);
  EXPECT_EQ(info.dataOffset, c.dataOffset);
  EXPECT_EQ(info.dataSize, c.dataSize);
  EXPECT_EQ(info.fmt.formatTag, 1);
}

TEST_P(ProbeTest, FromMemory) {
  const ProbeCase& c = GetParam();
  MemorySource source(c.bytes.data(), static_cast<int64_t>(c.bytes.size()));
  WavInfo info = Sentinel();
  ExpectResult(c, ProbeWavSource(source, &info), info);
}

TEST_P(ProbeTest, FromFile) {
  const ProbeCase& c = GetParam();
  testing::TempDir dir;
  std::string path = dir.File("probe.wav");
  testing::WriteBytes(path, c.bytes);
  WavInfo info = Sentinel();
  ExpectResult(c, ProbeWav(path.c_str(), &info), info);
}

std::string CaseName(const ::testing::TestParamInfo<ProbeCase>& info) {
  return std::string(info.param.name) + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Files, ProbeTest, ::testing::ValuesIn(Cases()), CaseName);

TEST(ProbeFormatTest, FieldsAreCopiedAsTheyStandWithoutCrossChecks) {
  // byteRate and blockAlign contradict the other fields; the probe takes them anyway.
  std::vector<uint8_t> fmt = {1, 0, 3, 0};
  for (auto v : {Le32(22050), Le32(12345), Le16(7), Le16(24)}) {
    fmt.insert(fmt.end(), v.begin(), v.end());
  }
  std::vector<uint8_t> bytes = WavBuilder().Chunk("fmt ", fmt).Data(Samples(9)).Bytes();
  MemorySource source(bytes.data(), static_cast<int64_t>(bytes.size()));
  WavInfo info = Sentinel();
  ASSERT_EQ(ProbeWavSource(source, &info), 1);
  EXPECT_EQ(info.fmt.formatTag, 1);
  EXPECT_EQ(info.fmt.channels, 3);
  EXPECT_EQ(info.fmt.sampleRate, 22050u);
  EXPECT_EQ(info.fmt.byteRate, 12345u);
  EXPECT_EQ(info.fmt.blockAlign, 7);
  EXPECT_EQ(info.fmt.bitsPerSample, 24);
}

TEST(ProbeFileTest, MissingFileIsRejectedAndRecordUntouched) {
  testing::TempDir dir;
  WavInfo info = Sentinel();
  EXPECT_EQ(ProbeWav(dir.File("absent.wav").c_str(), &info), 0);
  WavInfo untouched = Sentinel();
  EXPECT_EQ(std::memcmp(&info, &untouched, sizeof info), 0);
}

// Probing thousands of files, usable or not, leaves no descriptor behind: the next open still
// gets the lowest descriptor it got before.
TEST(ProbeFileTest, ProbingLeavesNoDescriptorOpen) {
  testing::TempDir dir;
  std::string good = dir.File("good.wav");
  std::string bad = dir.File("bad.wav");
  testing::WriteBytes(good, testing::CanonicalWav({}, Samples(10)));
  testing::WriteBytes(bad, Concat({Text("RIFF"), Le32(0), Text("WAVEjunk")}));
  int before = FileOpen(good.c_str(), ReadOnly::kYes);
  ASSERT_GT(before, 0);
  FileClose(before);
  WavInfo info;
  for (int i = 0; i < 2000; ++i) {
    ProbeWav((i % 2 == 0 ? bad : good).c_str(), &info);
  }
  int after = FileOpen(good.c_str(), ReadOnly::kYes);
  EXPECT_EQ(after, before);
  FileClose(after);
}

}  // namespace
}  // namespace vorlandix
