// The command line's wider join through the engine: the first input's fmt chunk heads the
// output, RF64 carries its sizes in ds64, and the sizes are corrected to what was copied.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/files/file_io.h"
#include "tests/common/bytes.h"
#include "tests/common/temp_dir.h"
#include "tests/common/wav_builder.h"
#include "tests/wav/join_recorder.h"
#include "wav/chunks/header_writer.h"
#include "wav/engine/join.h"
#include "wav/format/byte_order.h"

namespace vorlandix {
namespace {

using testing::Le64At;
using testing::Samples;
using testing::WavBuilder;
using Bytes = std::vector<uint8_t>;

class WideJoinTest : public ::testing::Test {
 protected:
  WideJoinTest() { services_.outputPath = out_; }

  std::string Write(const std::string& name, const testing::PcmFormat& format,
                    const Bytes& samples) {
    std::string path = dir_.File(name);
    testing::WriteBytes(path, WavBuilder().Fmt(format).Data(samples).Bytes());
    return path;
  }

  // Lists the files with recorded sizes of `recorded` each, as though they grew since.
  JoinPlan Request(const std::vector<std::string>& paths, uint64_t recorded, HeaderLayout layout) {
    JoinPlan request{};
    for (const std::string& path : paths) {
      request.inputs.push_back({path, recorded});
      request.estimatedDataSize += recorded;
    }
    request.rule = &WideJoinRule(false);
    DescribeWav(paths.front().c_str(), &request.format);
    LayOutJoin(&request, layout);
    return request;
  }

  bool Run(const JoinPlan& request) {
    BufferCopier copier(kDialogBlockSize);
    return JoinWavs(request, services_, copier);
  }

  testing::TempDir dir_;
  std::string out_ = dir_.File("out.wav");
  testing::RecordingServices services_;
};

TEST_F(WideJoinTest, Rf64SizesInDs64AreCorrectedToWhatWasCopied) {
  const testing::PcmFormat stereo;
  Bytes a = Samples(400, 1), b = Samples(1000, 2);
  JoinPlan request =
      Request({Write("a.wav", stereo, a), Write("b.wav", stereo, b)}, 100, HeaderLayout::kRf64);
  ASSERT_TRUE(Run(request));
  Bytes out = testing::ReadBytes(out_);
  ASSERT_EQ(out.size(), 80u + 1400u);  // RF64, ds64 (36), fmt (24), data header
  EXPECT_EQ(LoadLe32(&out[0]), FourCc("RF64"));
  EXPECT_EQ(LoadLe32(&out[4]), 0xFFFFFFFFu);
  EXPECT_EQ(Le64At(out, 20), out.size() - 8);
  EXPECT_EQ(Le64At(out, 28), 1400u);
  EXPECT_EQ(Le64At(out, 36), 350u);
  EXPECT_EQ(LoadLe32(&out[76]), 0xFFFFFFFFu);
  EXPECT_EQ(Bytes(out.begin() + 80, out.begin() + 480), a);
}

TEST_F(WideJoinTest, FloatInRiffKeepsItsFmtChunkAndCountsFramesInFact) {
  const testing::PcmFormat float32{3, 2, 48000, 32};
  Bytes a = Samples(80, 1), b = Samples(16, 2);
  JoinPlan request =
      Request({Write("a.wav", float32, a), Write("b.wav", float32, b)}, 8, HeaderLayout::kRiff);
  ASSERT_TRUE(Run(request));
  Bytes out = testing::ReadBytes(out_);
  ASSERT_EQ(out.size(), 56u + 96u);  // RIFF, fmt (24), fact (12), data header
  EXPECT_EQ(LoadLe32(&out[4]), out.size() - 8);
  EXPECT_EQ(Bytes(out.begin() + 20, out.begin() + 36), testing::FmtBody(float32));
  EXPECT_EQ(LoadLe32(&out[36]), FourCc("fact"));
  EXPECT_EQ(LoadLe32(&out[44]), 12u);  // 96 bytes of 8-byte frames
  EXPECT_EQ(LoadLe32(&out[52]), 96u);
}

// Writers may append their own bytes to a fmt chunk; beyond what the description keeps they are
// left out, and cbSize says so.
TEST_F(WideJoinTest, AnOverlongFmtChunkIsShortenedToAWholeOne) {
  const testing::PcmFormat float32{3, 2, 48000, 32};
  Bytes body = testing::FmtBody(float32);
  Bytes extension = Samples(100, 3);
  body.insert(body.end(), {100, 0});
  body.insert(body.end(), extension.begin(), extension.end());
  std::string path = dir_.File("long.wav");
  testing::WriteBytes(path, WavBuilder().Chunk("fmt ", body).Data(Samples(16)).Bytes());
  ASSERT_TRUE(Run(Request({path, path}, 16, HeaderLayout::kRiff)));
  Bytes out = testing::ReadBytes(out_);
  EXPECT_EQ(LoadLe32(&out[16]), 18u);
  EXPECT_EQ(Bytes(out.begin() + 20, out.begin() + 36), testing::FmtBody(float32));
  EXPECT_EQ(LoadLe16(&out[36]), 0);
  EXPECT_EQ(LoadLe32(&out[38]), FourCc("fact"));
  EXPECT_EQ(out.size(), 12u + 26u + 12u + 8u + 32u);
}

TEST_F(WideJoinTest, AnInputWhoseSamplesChangedStopsTheJoin) {
  Bytes a = Samples(40, 1);
  JoinPlan request = Request({Write("a.wav", {}, a), Write("b.wav", {1, 2, 48000, 16}, a)}, 40,
                             HeaderLayout::kRiff);
  EXPECT_FALSE(Run(request));
  EXPECT_EQ(services_.messages, std::vector<JoinMessage>{JoinMessage::kInputChanged});
}

// A stream cannot be sought: the header states the recorded sizes, and an entry that no longer
// holds its recorded size ends the join before any of its bytes are written. The stream is a
// plain file here, opened as standard output would be; no output file is made beside it.
TEST_F(WideJoinTest, AStreamTakesTheRecordedSizesOrNothingOfAChangedEntry) {
  const testing::PcmFormat stereo;
  Bytes a = Samples(400, 1), b = Samples(100, 2);
  std::vector<std::string> paths = {Write("a.wav", stereo, a), Write("b.wav", stereo, b)};
  for (bool changed : {false, true}) {
    JoinPlan plan = Request(paths, 400, HeaderLayout::kRiff);
    plan.inputs[1].recordedSize = changed ? 104 : 100;
    plan.estimatedDataSize = plan.inputs[0].recordedSize + plan.inputs[1].recordedSize;
    LayOutJoin(&plan, HeaderLayout::kRiff);
    std::string streamPath = dir_.File(changed ? "changed.stream" : "whole.stream");
    plan.streamOutput = FileCreate(streamPath.c_str(), Exclusive::kYes, Truncate::kNo);
    ASSERT_NE(plan.streamOutput, 0);
    services_.messages.clear();
    EXPECT_EQ(Run(plan), !changed);
    FileClose(plan.streamOutput);
    EXPECT_EQ(services_.messages, std::vector<JoinMessage>{changed ? JoinMessage::kInputChanged
                                                                   : JoinMessage::kCompleted});
    Bytes header = plan.output.header.bytes;
    Bytes expected = header;
    expected.insert(expected.end(), a.begin(), a.end());
    if (!changed) {
      expected.insert(expected.end(), b.begin(), b.end());
    }
    EXPECT_EQ(testing::ReadBytes(streamPath), expected) << changed;
    EXPECT_FALSE(std::filesystem::exists(out_));
  }
}

}  // namespace
}  // namespace vorlandix
