// The join on real files in a temporary folder, with recorded window services: the bytes it
// writes, the progress it shows, the message of every ending, and that no ending leaves a
// partial output or harms a file the user had.
#include "wav/engine/join.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <new>

#include "support/files/file_io.h"
#include "support/files/file_probe.h"
#include "tests/common/bytes.h"
#include "tests/common/dialog_plan.h"
#include "tests/common/temp_dir.h"
#include "tests/common/wav_builder.h"
#include "tests/common/written_files.h"
#include "tests/wav/join_recorder.h"
#include "wav/format/probe.h"

namespace vorlandix {
namespace {

using testing::CanonicalWav;
using testing::Concat;
using testing::Le32;
using testing::PcmFormat;
using testing::ReadBytes;
using testing::RecordingServices;
using testing::Samples;
using testing::TempDir;
using testing::Text;
using testing::WavBuilder;
using testing::WriteBytes;
using Bytes = std::vector<uint8_t>;
using Messages = std::vector<JoinMessage>;

const PcmFormat kCd;
// The most data a RIFF file can hold: its size field counts 36 header bytes as well.
constexpr uint64_t kLargestRiffData = 0xFFFFFFFFu - 36;

// The canonical header, field by field.
Bytes Header(uint32_t riffSize, const Bytes& formatBytes, uint32_t dataSize) {
  return Concat({Text("RIFF"), Le32(riffSize), Text("WAVE"),  //
                 Text("fmt "), Le32(16), formatBytes,         //
                 Text("data"), Le32(dataSize)});
}

class JoinTest : public ::testing::Test {
 protected:
  JoinTest() { services_.outputPath = out_; }

  // Writes a canonical file and lists it: its present data size is the recorded size.
  PlannedInput List(const std::string& name, const Bytes& samples, const PcmFormat& format = kCd) {
    std::string path = dir_.File(name);
    WriteBytes(path, CanonicalWav(format, samples));
    return {path, static_cast<uint32_t>(samples.size())};
  }

  // What the list rules hand over: the last entry's format and the sum of the recorded sizes.
  static JoinPlan Request(std::vector<PlannedInput> entries) {
    std::string last = entries.back().path;
    return testing::DialogPlanOf(std::move(entries), last);
  }

  bool Run(const JoinPlan& request) {
    BufferCopier copier(kDialogBlockSize);
    return JoinWavs(request, services_, copier);
  }

  std::vector<std::string> FolderNames() const { return testing::SortedNames(dir_.path()); }

  // Opens the input's file as its descriptor, as a listing keeps it, and gives the input a name
  // that leads nowhere. Returns the descriptor (0 when the file did not open).
  int HoldUnderAnotherName(PlannedInput* input) const {
    OpenFault fault = OpenFault::kNone;
    int64_t length = 0;
    input->fd = FileOpenRegular(input->path.c_str(), &fault, &length);
    input->path = dir_.File("gone.wav");
    return input->fd;
  }

  TempDir dir_;
  std::string out_ = dir_.File("out.wav");
  RecordingServices services_;
  Bytes a100_ = Samples(100, 1);
  Bytes b300_ = Samples(300, 2);
};

Bytes FormatBytes(const PcmFormat& format) {
  return testing::FmtBody(format);
}

TEST_F(JoinTest, TwoEntriesOf100And300BytesGiveA444ByteFile) {
  JoinPlan request = Request({List("a.wav", a100_), List("b.wav", b300_)});
  EXPECT_TRUE(Run(request));
  Bytes expected = Concat({Header(436, FormatBytes(kCd), 400), a100_, b300_});
  EXPECT_EQ(ReadBytes(out_), expected);
  EXPECT_EQ(services_.messages, Messages{JoinMessage::kCompleted});
  EXPECT_EQ(services_.positions, (std::vector<int>{16383, 65534, 0}));
  EXPECT_EQ(services_.blocks, (std::vector<uint64_t>{100, 400}));
  EXPECT_EQ(services_.overwriteQuestions, 0);

  // The lists are unchanged by a join: joining again asks again and writes the same file.
  EXPECT_TRUE(Run(request));
  EXPECT_EQ(services_.pathQuestions, 2);
  EXPECT_EQ(services_.overwriteQuestions, 1);
  EXPECT_EQ(ReadBytes(out_), expected);
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"a.wav", "b.wav", "out.wav"}));
}

// Blocks of at most 16384 bytes; an empty data chunk copies nothing yet still moves the
// progress on by its recorded size (1000 here: the file was emptied after it was listed).
TEST_F(JoinTest, CopiesInBlocksAndMovesProgressByRecordedSizes) {
  Bytes big = Samples(2 * 16384 + 4, 3);
  Bytes last = Samples(16384, 4);
  PlannedInput emptied = List("emptied.wav", {});
  emptied.recordedSize = 1000;
  JoinPlan request = Request({List("big.wav", big), emptied, List("last.wav", last)});
  EXPECT_TRUE(Run(request));
  EXPECT_EQ(services_.blocks, (std::vector<uint64_t>{16384, 32768, 32772, 49156}));
  EXPECT_EQ(services_.positions, (std::vector<int>{42820, 44127, 65535, 0}));
  EXPECT_EQ(ReadBytes(out_), Concat({Header(49156 + 36, FormatBytes(kCd), 49156), big, last}));
}

TEST_F(JoinTest, EmptyDataChunksGiveTheHeaderAlone) {
  EXPECT_TRUE(Run(Request({List("a.wav", {}), List("b.wav", {})})));
  EXPECT_EQ(ReadBytes(out_), Header(36, FormatBytes(kCd), 0));
  EXPECT_EQ(services_.positions, (std::vector<int>{0, 0, 0}));
  EXPECT_TRUE(services_.blocks.empty());
}

// The header carries the reference format's bytes, which may come from a file that has left
// the join list and differ from the entries' in byte rate and block align.
TEST_F(JoinTest, HeaderCarriesTheReferenceFormatBytes) {
  JoinPlan request = Request({List("a.wav", a100_), List("b.wav", b300_)});
  request.format.fmt.byteRate = 12345;
  request.format.fmt.blockAlign = 6;
  LayOutJoin(&request, HeaderLayout::kRiff);
  EXPECT_TRUE(Run(request));
  Bytes format(kFormatBytes);
  EncodeFormat(FormatView(request.format), format.data());
  EXPECT_EQ(ReadBytes(out_), Concat({Header(436, format, 400), a100_, b300_}));
}

// Files that changed size after they were listed are copied whole at their new size; the
// header, written first from the recorded sizes, is then corrected to what the file holds.
TEST_F(JoinTest, HeaderStatesTheCopiedSizesWhenFilesChangedSize) {
  JoinPlan request = Request({List("a.wav", a100_), List("b.wav", b300_)});
  Bytes a52 = Samples(52, 5);
  Bytes b500 = Samples(500, 6);
  List("a.wav", a52);
  List("b.wav", b500);
  EXPECT_TRUE(Run(request));
  EXPECT_EQ(ReadBytes(out_), Concat({Header(588, FormatBytes(kCd), 552), a52, b500}));
  EXPECT_EQ(services_.positions, (std::vector<int>{16383, 65534, 0})) << "from recorded sizes";
}

// Memory that runs out part way (the command line catches the exception in main): unwinding
// closes and deletes the unfinished output, and the old file keeps its name and bytes.
TEST_F(JoinTest, AnExceptionPartWayLeavesTheOldFileAndNoOtherFile) {
  WriteBytes(out_, Text("old"));
  services_.onFirstBlock = [] { throw std::bad_alloc(); };
  JoinPlan request = Request({List("a.wav", Samples(3 * 16384, 1)), List("b.wav", b300_)});
  EXPECT_THROW(Run(request), std::bad_alloc);
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"a.wav", "b.wav", "out.wav"}));
  EXPECT_EQ(ReadBytes(out_), Text("old"));
}

// Data that end in part of a frame (here 2 bytes of a 4-byte frame, as listed) give their whole
// frames alone: the next entry's samples stay on their frames, and the header states what was
// copied. The frame is the format's channels times bytes per sample, whatever its block align.
TEST_F(JoinTest, DataEndingInPartOfAFrameGiveTheirWholeFramesAlone) {
  Bytes a102 = Samples(102, 5);
  JoinPlan request = Request({List("a.wav", a102), List("b.wav", b300_)});
  request.format.fmt.blockAlign = 0;
  LayOutJoin(&request, HeaderLayout::kRiff);
  EXPECT_TRUE(Run(request));
  Bytes format(kFormatBytes);
  EncodeFormat(FormatView(request.format), format.data());
  Bytes a100(a102.begin(), a102.begin() + 100);
  EXPECT_EQ(ReadBytes(out_), Concat({Header(436, format, 400), a100, b300_}));
  EXPECT_EQ(services_.messages, Messages{JoinMessage::kCompleted});
}

// An entry may carry the descriptor its listing read the file through: the join probes the file
// again through it (it grew since) and copies from it, whatever its name now leads to.
TEST_F(JoinTest, AnEntrysOpenDescriptorIsProbedAgainAndCopiedFrom) {
  JoinPlan request = Request({List("a.wav", a100_), List("b.wav", b300_)});
  int fd = HoldUnderAnotherName(&request.inputs[1]);
  ASSERT_NE(fd, 0);
  Bytes b500 = Samples(500, 6);
  List("b.wav", b500);
  EXPECT_TRUE(Run(request));
  EXPECT_EQ(ReadBytes(out_), Concat({Header(636, FormatBytes(kCd), 600), a100_, b500}));
  EXPECT_EQ(FileClose(fd), 1) << "the join leaves the descriptor to its owner";
}

// An entry held open is told by the file its descriptor holds, not by its name: an output that
// is that file is refused, whatever the entry's name leads to now (here nothing).
TEST_F(JoinTest, AnOutputThatIsTheFileAnEntryHoldsIsRefused) {
  JoinPlan request = Request({List("a.wav", a100_), List("b.wav", b300_)});
  int fd = HoldUnderAnotherName(&request.inputs[1]);
  ASSERT_NE(fd, 0);
  services_.outputPath = dir_.File("b.wav");
  EXPECT_FALSE(Run(request));
  EXPECT_EQ(services_.messages, Messages{JoinMessage::kOutputIsAnInput});
  EXPECT_EQ(ReadBytes(dir_.File("b.wav")), CanonicalWav(kCd, b300_));
  EXPECT_EQ(FileClose(fd), 1);
}

// A copier whose input cannot stand at its data (a failed seek) must not copy from wherever the
// descriptor stands: the entry ends the join as a failed read, named, and leaves no output.
TEST_F(JoinTest, AnInputThatCannotBePlacedAtItsDataIsAFailedRead) {
  class Unplaceable final : public BlockCopier {
   public:
    bool BeginInput(int, int64_t) override { return false; }
    CopyStep CopyBlock(int, int, uint32_t) override {
      ADD_FAILURE() << "a block was copied from an unplaced input";
      return {0, CopyFault::kRead};
    }
  } copier;
  JoinPlan request = Request({List("a.wav", a100_), List("b.wav", b300_)});
  EXPECT_FALSE(JoinWavs(request, services_, copier));
  EXPECT_EQ(services_.messages, Messages{JoinMessage::kInputDataBroken});
  EXPECT_EQ(services_.subjects, std::vector<std::string>{request.inputs[0].path});
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"a.wav", "b.wav"}));
}

// Recorded sizes summing to the most a RIFF header can state, while the files hold little:
// the estimate is exact, every position lies on the bar, and the header is corrected.
TEST_F(JoinTest, LargestStatableEstimateJoinsWithPositionsOnTheBar) {
  PlannedInput a = List("a.wav", a100_);
  PlannedInput b = List("b.wav", b300_);
  a.recordedSize = 3000000000u;
  b.recordedSize = static_cast<uint32_t>(kLargestRiffData - 3000000000u);
  JoinPlan request = Request({a, b});
  ASSERT_EQ(request.estimatedDataSize, kLargestRiffData);
  EXPECT_TRUE(Run(request));
  EXPECT_EQ(services_.positions, (std::vector<int>{45775, 65534, 0}));
  EXPECT_EQ(ReadBytes(out_), Concat({Header(436, FormatBytes(kCd), 400), a100_, b300_}));
}

TEST_F(JoinTest, ReplacedFileStaysIntactUntilTheJoinIsComplete) {
  WriteBytes(out_, Text("the user's file"));
  Bytes duringJoin;
  size_t writtenDuringJoin = 0;
  services_.onFirstBlock = [&] {
    duringJoin = ReadBytes(out_);
    writtenDuringJoin = testing::FilesBeingWrittenIn(dir_.path());
  };
  EXPECT_TRUE(Run(Request({List("a.wav", a100_), List("b.wav", b300_)})));
  EXPECT_EQ(duringJoin, Text("the user's file"));
  EXPECT_EQ(writtenDuringJoin, 1u) << "the new file is written beside the old one";
  EXPECT_EQ(ReadBytes(out_), Concat({Header(436, FormatBytes(kCd), 400), a100_, b300_}));
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"a.wav", "b.wav", "out.wav"}));
  EXPECT_EQ(services_.messages, Messages{JoinMessage::kCompleted});
}

TEST_F(JoinTest, ReadOnlyExistingFileIsNotReplaced) {
  WriteBytes(out_, Text("read-only"));
  std::filesystem::permissions(out_, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
  if (FILE* writable = std::fopen(out_.c_str(), "r+")) {
    std::fclose(writable);
    GTEST_SKIP() << "this process may write read-only files";
  }
  EXPECT_FALSE(Run(Request({List("a.wav", a100_), List("b.wav", b300_)})));
  EXPECT_EQ(services_.messages, Messages{JoinMessage::kOutputOpenFailed});
  EXPECT_EQ(ReadBytes(out_), Text("read-only"));
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"a.wav", "b.wav", "out.wav"}));
}

// Endings other than success. Every row starts from a join of a.wav (100 bytes) and b.wav
// (300 bytes) into out.wav; the row changes files, answers or the request first.
struct Ending {
  const char* name;
  std::function<void(JoinTest&, JoinPlan&, RecordingServices&)> arrange;
  Messages messages;
  int pathQuestions;
  int overwriteQuestions;
  std::vector<std::string> namesAfter;  // the folder's contents afterwards
  std::vector<int> positions;
};

void PrintTo(const Ending& e, std::ostream* os) {
  *os << e.name;
}

class JoinEndingTest : public JoinTest, public ::testing::WithParamInterface<Ending> {
 public:
  using JoinTest::dir_;
  using JoinTest::List;
  using JoinTest::out_;
};

const std::vector<std::string> kInputsOnly = {"a.wav", "b.wav"};
const std::vector<std::string> kInputsAndOut = {"a.wav", "b.wav", "out.wav"};

std::vector<Ending> Endings() {
  auto existingOutput = [](JoinTest& t, JoinPlan&, RecordingServices&) {
    WriteBytes(static_cast<JoinEndingTest&>(t).out_, Text("old"));
  };
  auto outputAt = [](std::function<std::string(JoinEndingTest&)> path) {
    return [path](JoinTest& t, JoinPlan&, RecordingServices& s) {
      s.outputPath = path(static_cast<JoinEndingTest&>(t));
    };
  };
  auto rewriteB = [](Bytes bytes) {
    return [bytes](JoinTest& t, JoinPlan&, RecordingServices&) {
      WriteBytes(static_cast<JoinEndingTest&>(t).dir_.File("b.wav"), bytes);
    };
  };
  PcmFormat mono = kCd;
  mono.channels = 1;
  const std::vector<int> none;
  const std::vector<int> afterA = {16383, 0};
  return {
      {"NoEntries", [](JoinTest&, JoinPlan& r, RecordingServices&) { r.inputs.clear(); },
       Messages{JoinMessage::kFewerThanTwoEntries}, 0, 0, kInputsOnly, none},
      {"OneEntry", [](JoinTest&, JoinPlan& r, RecordingServices&) { r.inputs.pop_back(); },
       Messages{JoinMessage::kFewerThanTwoEntries}, 0, 0, kInputsOnly, none},
      {"SaveDialogCancelled",
       [](JoinTest&, JoinPlan&, RecordingServices& s) { s.outputPath.reset(); },
       Messages{JoinMessage::kNoOutputPath}, 1, 0, kInputsOnly, none},
      {"FolderOfTheOutputMissing",
       outputAt([](JoinEndingTest& t) { return t.dir_.File("missing/out.wav"); }),
       Messages{JoinMessage::kOutputOpenFailed}, 1, 0, kInputsOnly, none},
      {"ExistingOutputAnsweredNo",
       [existingOutput](JoinTest& t, JoinPlan& r, RecordingServices& s) {
         existingOutput(t, r, s);
         s.overwrite = false;
       },
       Messages{}, 1, 1, kInputsAndOut, none},
      // Only a regular file can be replaced: nothing is asked about a folder.
      {"ExistingOutputIsAFolder",
       [](JoinTest& t, JoinPlan&, RecordingServices&) {
         std::filesystem::create_directory(static_cast<JoinEndingTest&>(t).out_);
       },
       Messages{JoinMessage::kOutputOpenFailed}, 1, 0, kInputsAndOut, none},
      {"EntryDeletedAfterListing",
       [](JoinTest& t, JoinPlan&, RecordingServices&) {
         std::filesystem::remove(static_cast<JoinEndingTest&>(t).dir_.File("b.wav"));
       },
       Messages{JoinMessage::kInputChanged},
       1,
       0,
       {"a.wav"},
       afterA},
      {"DataSizeBeyondTheFile",
       rewriteB(WavBuilder().Fmt(kCd).ChunkWithSize("data", 300, Samples(200)).Bytes()),
       Messages{JoinMessage::kInputDataBroken}, 1, 0, kInputsOnly, afterA},
      // Samples of another format must not go under this header.
      {"EntryFormatChangedAfterListing", rewriteB(CanonicalWav(mono, Samples(300))),
       Messages{JoinMessage::kInputChanged}, 1, 0, kInputsOnly, afterA},
      // A data size no RIFF header can state, found only by the fresh probe.
      {"CopiedTotalTooLarge",
       rewriteB(WavBuilder().Fmt(kCd).ChunkWithSize("data", 0xFFFFFFF0u, Samples(8)).Bytes()),
       Messages{JoinMessage::kTooLarge}, 1, 0, kInputsOnly, afterA},
      {"EstimateTooLarge",
       [](JoinTest&, JoinPlan& r, RecordingServices&) {
         r.inputs[1].recordedSize = 0xFFFFFFFFu;
         r.estimatedDataSize = 100 + 0xFFFFFFFFull;
       },
       Messages{JoinMessage::kTooLarge}, 0, 0, kInputsOnly, none},
      // Writing over an input would destroy its samples before they are read, under any of
      // the names that reach it.
      {"OutputIsAnInput", outputAt([](JoinEndingTest& t) { return t.dir_.File("a.wav"); }),
       Messages{JoinMessage::kOutputIsAnInput}, 1, 0, kInputsOnly, none},
      {"OutputIsAnInputSpelledOtherwise",
       outputAt([](JoinEndingTest& t) {
         std::filesystem::create_directory(t.dir_.path() / "sub");
         return (t.dir_.path() / "sub" / ".." / "b.wav").string();
       }),
       Messages{JoinMessage::kOutputIsAnInput},
       1,
       0,
       {"a.wav", "b.wav", "sub"},
       none},
      {"OutputIsAHardLinkToAnInput", outputAt([](JoinEndingTest& t) {
         std::filesystem::create_hard_link(t.dir_.File("a.wav"), t.out_);
         return t.out_;
       }),
       Messages{JoinMessage::kOutputIsAnInput}, 1, 0, kInputsAndOut, none},
      // The user's file survives a join that fails after they agreed to replace it.
      {"ReplacingJoinFails",
       [existingOutput](JoinTest& t, JoinPlan& r, RecordingServices& s) {
         existingOutput(t, r, s);
         std::filesystem::remove(static_cast<JoinEndingTest&>(t).dir_.File("b.wav"));
       },
       Messages{JoinMessage::kInputChanged},
       1,
       1,
       {"a.wav", "out.wav"},
       afterA},
  };
}

TEST_P(JoinEndingTest, EndsWithItsMessageAndLeavesEveryFileAsItWas) {
  const Ending& ending = GetParam();
  JoinPlan request = Request({List("a.wav", a100_), List("b.wav", b300_)});
  Bytes aBefore = ReadBytes(dir_.File("a.wav"));
  ending.arrange(*this, request, services_);
  bool outWasAFile = std::filesystem::is_regular_file(out_);
  Bytes outBefore = outWasAFile ? ReadBytes(out_) : Bytes{};

  EXPECT_FALSE(Run(request));
  EXPECT_EQ(services_.messages, ending.messages);
  // Each message names its file: the entry at fault (b.wav in every row), else the output.
  for (size_t i = 0; i < services_.messages.size(); ++i) {
    bool aboutInput = services_.messages[i] == JoinMessage::kInputChanged ||
                      services_.messages[i] == JoinMessage::kInputDataBroken;
    std::string output = services_.pathQuestions > 0 ? services_.outputPath.value_or("") : "";
    EXPECT_EQ(services_.subjects[i], aboutInput ? dir_.File("b.wav") : output);
  }
  EXPECT_EQ(services_.pathQuestions, ending.pathQuestions);
  EXPECT_EQ(services_.overwriteQuestions, ending.overwriteQuestions);
  EXPECT_EQ(services_.positions, ending.positions);
  EXPECT_EQ(FolderNames(), ending.namesAfter);
  EXPECT_EQ(ReadBytes(dir_.File("a.wav")), aBefore);
  if (outWasAFile) {
    EXPECT_EQ(ReadBytes(out_), outBefore);
  }
}

INSTANTIATE_TEST_SUITE_P(Endings, JoinEndingTest, ::testing::ValuesIn(Endings()),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace vorlandix
