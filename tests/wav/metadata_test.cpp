// The metadata a join keeps and the markers it adds: where the walk finds bext, iXML and
// LIST/INFO (before the data and behind it), the chunks read back whole, and cue points placed
// from the sizes actually copied.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "tests/common/bytes.h"
#include "tests/common/temp_dir.h"
#include "tests/common/wav_builder.h"
#include "tests/wav/join_recorder.h"
#include "wav/chunks/cue_chunks.h"
#include "wav/chunks/metadata_chunks.h"
#include "wav/engine/join.h"
#include "wav/format/byte_order.h"

namespace vorlandix {
namespace {

using testing::Samples;
using testing::Text;
using testing::WavBuilder;
using Bytes = std::vector<uint8_t>;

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
  const MetadataSpans spans = TrailingMetadata(source, d);
  for (int kind = 0; kind < kMetadataChunks; ++kind) {
    EXPECT_EQ(spans[kind].body, c.after[kind]) << kind;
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
  std::optional<KeptMetadata> read = ReadMetadataChunks(source, d);
  ASSERT_TRUE(read);
  const KeptMetadata& kept = *read;
  Bytes expected = WholeChunk("bext", kBext);
  for (const Bytes& more : {WholeChunk("iXML", kIxml), WholeChunk("LIST", kInfo)}) {
    expected.insert(expected.end(), more.begin(), more.end());
  }
  EXPECT_EQ(kept.chunks, expected);
  EXPECT_TRUE(kept.leftOut.empty());
}

// A file of more than 4 GiB that holds only its headers: every byte between them reads as zero,
// and no read may ask for more than a block, so that a reader that takes a chunk into memory
// whole shows up as a failed test rather than 4 GiB of memory.
class HollowSource final : public ByteSource {
 public:
  HollowSource(std::vector<std::pair<int64_t, Bytes>> parts, int64_t length)
      : parts_(std::move(parts)), length_(length) {}
  int32_t Read(void* buffer, int32_t count) override {
    EXPECT_LE(count, int32_t{kMaxKeptChunkBody}) << "a read past what a kept chunk may hold";
    auto n = static_cast<int32_t>(std::min<int64_t>(std::max(count, 0), length_ - position_));
    auto* out = static_cast<uint8_t*>(buffer);
    std::fill(out, out + std::max(n, 0), 0);
    for (const auto& [at, bytes] : parts_) {
      for (int64_t i = std::max(at, position_);
           i < std::min(at + int64_t(bytes.size()), position_ + n); ++i) {
        out[i - position_] = bytes[static_cast<size_t>(i - at)];
      }
    }
    position_ += std::max(n, 0);
    return std::max(n, 0);
  }
  int64_t SeekTo(int64_t position) override { return position_ = position; }
  int64_t Length() override { return length_; }

 private:
  std::vector<std::pair<int64_t, Bytes>> parts_;
  int64_t length_;
  int64_t position_ = 0;
};

Bytes ChunkHeaderBytes(const char* tag, uint32_t size) {
  Bytes bytes(8);
  std::copy(tag, tag + 4, bytes.begin());
  StoreLe32(bytes.data() + 4, size);
  return bytes;
}

// Chunks that claim, and hold, up to 4 GiB, in front of the data and behind it: each sum of a
// position and such a size stays exact (in the 32-bit build as well), every chunk beyond the
// limit is left out and named, and the one within it is kept byte for byte.
TEST(MetadataChunksTest, ChunksBeyondTheLimitAreLeftOutAndNeverRead) {
  const uint32_t hugeBext = 0xFFFFFFF0u;
  const uint32_t bigList = kMaxKeptChunkBody + 1;
  const int64_t fmt = 12 + 8 + int64_t{hugeBext};
  const int64_t data = fmt + 24;
  const int64_t list = data + 8 + 4;
  Bytes riff = WavBuilder().Bytes();  // "RIFF", size, "WAVE"
  riff.resize(12);
  Bytes fmtChunk = WavBuilder().Fmt().Bytes();
  fmtChunk.erase(fmtChunk.begin(), fmtChunk.begin() + 12);
  Bytes listBody = ChunkHeaderBytes("LIST", bigList);
  for (char c : std::string("INFO")) {
    listBody.push_back(static_cast<uint8_t>(c));
  }
  const int64_t ixml = list + 8 + int64_t{bigList} + 1;
  HollowSource source({{0, riff},
                       {12, ChunkHeaderBytes("bext", hugeBext)},
                       {fmt, fmtChunk},
                       {data, ChunkHeaderBytes("data", 4)},
                       {list, listBody},
                       {ixml, WholeChunk("iXML", kIxml)}},
                      ixml + 8 + static_cast<int64_t>(kIxml.size()) + 1);
  WavDescription d;
  DescribeWavSource(source, &d);
  ASSERT_EQ(d.problem, WavProblem::kNone);
  ASSERT_EQ(d.dataOffset, data + 8);
  std::optional<KeptMetadata> read = ReadMetadataChunks(source, d);
  ASSERT_TRUE(read);
  const KeptMetadata& kept = *read;
  EXPECT_EQ(kept.chunks, WholeChunk("iXML", kIxml));
  ASSERT_EQ(kept.leftOut.size(), 2u);
  EXPECT_EQ(kept.leftOut[0].kind, kBextChunk);
  EXPECT_EQ(kept.leftOut[0].size, hugeBext);
  EXPECT_EQ(kept.leftOut[1].kind, kListInfoChunk);
  EXPECT_EQ(kept.leftOut[1].size, bigList);
  EXPECT_STREQ(MetadataChunkName(kept.leftOut[1].kind), "LIST/INFO");
}

// The size the header reserves for the markers is counted, not built: it must be the size of the
// chunks written, for labels of odd and even lengths (each labl body pads differently).
TEST(CueChunksTest, TheirCountedSizeIsTheSizeWritten) {
  const std::vector<std::vector<std::string>> cases = {
      {}, {""}, {"a"}, {"ab", "abc", "abcd"}, {std::string(1000, 'x'), "y"}};
  for (const std::vector<std::string>& labels : cases) {
    std::vector<uint64_t> frames(labels.size(), 7);
    EXPECT_EQ(CueChunksSize(labels), CueChunks(frames, labels).size()) << labels.size();
  }
}

// Three entries listed with 4 bytes each hold 8, 6 and 1 to 8 bytes of 8-bit mono samples when
// they are copied: the points lie at the frames copied, and the markers follow the data, behind
// a pad byte exactly when the data's size is odd (every remainder of the size is met).
class CueJoinTest : public ::testing::TestWithParam<size_t> {};

TEST_P(CueJoinTest, PointsLieWhereEachEntryActuallyBegan) {
  testing::TempDir dir;
  const testing::PcmFormat mono8{1, 1, 8000, 8};
  JoinPlan request{};
  Bytes joined;
  const size_t sizes[] = {8, 6, GetParam()};
  for (int i = 0; i < 3; ++i) {
    Bytes samples = Samples(sizes[i], static_cast<uint8_t>(i));
    std::string path = dir.File("take" + std::to_string(i) + ".wav");
    testing::WriteBytes(path, WavBuilder().Fmt(mono8).Data(samples).Bytes());
    joined.insert(joined.end(), samples.begin(), samples.end());
    PlannedInput input{path, 4};
    input.cueLabel = "take" + std::to_string(i) + ".wav";
    request.inputs.push_back(input);
  }
  request.markers = true;
  request.estimatedDataSize = 12;
  request.rule = &WideJoinRule(false);
  DescribeWav(request.inputs[0].path.c_str(), &request.format);
  LayOutJoin(&request, HeaderLayout::kRiff);
  testing::RecordingServices services;
  services.outputPath = dir.File("out.wav");
  BufferCopier copier(kDialogBlockSize);
  ASSERT_TRUE(JoinWavs(request, services, copier));

  Bytes out = testing::ReadBytes(dir.File("out.wav"));
  const size_t data = joined.size();
  const size_t pad = data % 2;
  Bytes markers = CueChunks({0, 8, 14}, {"take0.wav", "take1.wav", "take2.wav"});
  ASSERT_EQ(out.size(), 44u + data + pad + markers.size());
  EXPECT_EQ(LoadLe32(&out[4]), out.size() - 8);
  EXPECT_EQ(LoadLe32(&out[40]), data);
  EXPECT_EQ(Bytes(out.begin() + 44, out.begin() + 44 + data), joined);
  if (pad != 0) {
    EXPECT_EQ(out[44 + data], 0);
  }
  EXPECT_EQ(Bytes(out.begin() + 44 + data + pad, out.end()), markers);
  EXPECT_EQ(LoadLe32(&markers[8]), 3u);            // three points
  EXPECT_EQ(LoadLe32(&markers[12 + 24 + 4]), 8u);  // the second at frame 8
}

// Joined sizes 15 to 22: every remainder modulo 2, 3, 4, 6 and 8.
INSTANTIATE_TEST_SUITE_P(LastEntrySizes, CueJoinTest, ::testing::Range<size_t>(1, 9));

}  // namespace
}  // namespace vorlandix
