// The metadata a join keeps and the markers it adds: where the walk finds bext, iXML and
// LIST/INFO (before the data and behind it), the chunks read back whole, and cue points placed
// from the sizes actually copied.
#include <gtest/gtest.h>

#include <string>

#include "tests/common/temp_dir.h"
#include "tests/common/wav_builder.h"
#include "tests/wav/join_recorder.h"
#include "wav/byte_order.h"
#include "wav/cue_chunks.h"
#include "wav/join.h"
#include "wav/metadata_chunks.h"

namespace vorlandix {
namespace {

using testing::Samples;
using testing::WavBuilder;
using Bytes = std::vector<uint8_t>;

// The bytes of a literal, NULs inside it included, without its terminating NUL.
template <size_t N>
Bytes Text(const char (&text)[N]) {
  return Bytes(text, text + N - 1);
}

// A chunk as a writer lays it down: header, body, pad byte.
Bytes WholeChunk(const std::string& tag, const Bytes& body) {
  Bytes file = WavBuilder().Chunk(tag, body).Bytes();  // "RIFF", size, "WAVE", then the chunk
  return Bytes(file.begin() + 12, file.end());
}

const Bytes kBext = Samples(603, 7);  // odd: a pad byte follows
const Bytes kIxml = Text("<BWFXML><TAKE>3</TAKE></BWFXML>");
const Bytes kInfo = Text("INFOINAM\x04\0\0\0abc\0");
const Bytes kAdtl = Text("adtllabl\x06\0\0\0\x01\0\0\0a\0");

struct Found {
  const char* name;
  Bytes file;
  // The body positions of bext, iXML and LIST/INFO before the data, then after the trailing walk.
  int64_t before[kMetadataChunks];
  int64_t after[kMetadataChunks];
};

// fmt ends at 36; a data chunk of 6 bytes then ends at 50, of 5 bytes with its pad at 50 too.
std::vector<Found> FoundCases() {
  std::vector<Found> cases;
  WavBuilder recorder;
  recorder.Chunk("JUNK", Bytes(28)).Chunk("bext", kBext).Chunk("iXML", kIxml).Fmt();
  recorder.Chunk("LIST", kAdtl).Chunk("LIST", kInfo).Chunk("bext", Samples(10, 1));
  recorder.Data(Samples(8, 2));
  // JUNK, bext (603 and its pad), iXML (31 and its pad), fmt, LIST/adtl (18), LIST/INFO.
  int64_t bext = 12 + 36 + 8, ixml = bext + 604 + 8, info = ixml + 32 + 24 + 8 + 18 + 8;
  cases.push_back({"recorder-layout", recorder.Bytes(), {bext, ixml, info}, {bext, ixml, info}});
  cases.push_back({"behind-odd-data",
                   WavBuilder()
                       .Fmt()
                       .Data(Samples(5, 2))
                       .Chunk("iXML", kIxml)
                       .Chunk("LIST", kInfo)
                       .Raw(Text("junk"))
                       .Bytes(),
                   {0, 0, 0},
                   {0, 50 + 8, 50 + 8 + 32 + 8}});
  cases.push_back({"behind-unpadded-odd-data",
                   WavBuilder().Fmt().Data(Samples(5, 2), false).Chunk("iXML", kIxml).Bytes(),
                   {0, 0, 0},
                   {0, 49 + 8, 0}});
  cases.push_back(
      {"trailing-chunk-past-the-end",
       WavBuilder().Fmt().Data(Samples(6, 2)).ChunkWithSize("iXML", 4000, kIxml).Bytes(),
       {0, 0, 0},
       {0, 0, 0}});
  return cases;
}

class MetadataFoundTest : public ::testing::TestWithParam<Found> {};

TEST_P(MetadataFoundTest, WalkRecordsTheFirstOfEachKindAndTheTrailingWalkTheRest) {
  const Found& c = GetParam();
  MemorySource source(c.file.data(), static_cast<int64_t>(c.file.size()));
  WavDescription d;
  DescribeWavSource(source, &d);
  ASSERT_EQ(d.problem, WavProblem::kNone);
  for (int kind = 0; kind < kMetadataChunks; ++kind) {
    EXPECT_EQ(d.metadata[kind].body, c.before[kind]) << kind;
  }
  FindTrailingMetadata(source, &d);
  for (int kind = 0; kind < kMetadataChunks; ++kind) {
    EXPECT_EQ(d.metadata[kind].body, c.after[kind]) << kind;
  }
}

std::string FoundName(const ::testing::TestParamInfo<Found>& param) {
  std::string name = param.param.name;
  for (char& ch : name) {
    ch = ch == '-' ? '_' : ch;
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Layouts, MetadataFoundTest, ::testing::ValuesIn(FoundCases()), FoundName);

TEST(MetadataChunksTest, AreReadWholeInTheirOrderWithTheirPadByte) {
  Bytes file = WavBuilder()
                   .Chunk("LIST", kInfo)
                   .Chunk("iXML", kIxml)
                   .Fmt()
                   .Data(Samples(6, 2))
                   .Chunk("bext", kBext, false)  // the writer left out the pad
                   .Bytes();
  MemorySource source(file.data(), static_cast<int64_t>(file.size()));
  WavDescription d;
  DescribeWavSource(source, &d);
  Bytes chunks;
  ASSERT_TRUE(ReadMetadataChunks(source, &d, &chunks));
  Bytes expected = WholeChunk("bext", kBext);
  for (const Bytes& more : {WholeChunk("iXML", kIxml), WholeChunk("LIST", kInfo)}) {
    expected.insert(expected.end(), more.begin(), more.end());
  }
  EXPECT_EQ(chunks, expected);
}

// Three entries listed with 4 bytes each hold 8, 6 and 5 bytes of 8-bit mono samples when they
// are copied: the points lie at the frames copied, and the odd data get their pad byte.
TEST(CueJoinTest, PointsLieWhereEachEntryActuallyBegan) {
  testing::TempDir dir;
  const testing::PcmFormat mono8{1, 1, 8000, 8};
  JoinPlan request{};
  Bytes joined;
  const size_t sizes[] = {8, 6, 5};
  for (int i = 0; i < 3; ++i) {
    Bytes samples = Samples(sizes[i], static_cast<uint8_t>(i));
    std::string path = dir.File("take" + std::to_string(i) + ".wav");
    testing::WriteBytes(path, WavBuilder().Fmt(mono8).Data(samples).Bytes());
    joined.insert(joined.end(), samples.begin(), samples.end());
    request.entries.push_back({path, 4});
    request.cueLabels.push_back("take" + std::to_string(i) + ".wav");
  }
  request.estimatedDataSize = 12;
  request.rule = &WideJoinRule(false);
  DescribeWav(request.entries[0].path.c_str(), &request.format);
  testing::RecordingServices services;
  services.outputPath = dir.File("out.wav");
  BufferCopier copier(kDialogBlockSize);
  ASSERT_TRUE(JoinWavs(request, services, copier));

  Bytes out = testing::ReadBytes(dir.File("out.wav"));
  ASSERT_EQ(joined.size(), 19u);
  Bytes markers = CueChunks({0, 8, 14}, request.cueLabels);
  ASSERT_EQ(out.size(), 44u + 19u + 1u + markers.size());
  EXPECT_EQ(LoadLe32(&out[4]), out.size() - 8);
  EXPECT_EQ(LoadLe32(&out[40]), 19u);
  EXPECT_EQ(Bytes(out.begin() + 44, out.begin() + 63), joined);
  EXPECT_EQ(out[63], 0);
  EXPECT_EQ(Bytes(out.begin() + 64, out.end()), markers);
  EXPECT_EQ(LoadLe32(&markers[8]), 3u);            // three points
  EXPECT_EQ(LoadLe32(&markers[12 + 24 + 4]), 8u);  // the second at frame 8
}

}  // namespace
}  // namespace vorlandix
