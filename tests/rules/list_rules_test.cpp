// The found list and join list rules on vector stores and real files: what each operation
// changes, and that it changes nothing else. A recording view keeps every text and message in
// the order they were set, so an untouched view is an empty log.
#include "app/rules/list_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/rules/texts.h"
#include "tests/common/temp_dir.h"
#include "tests/common/wav_builder.h"
#include "wav/format/probe.h"

namespace vorlandix {
namespace {

using testing::CanonicalWav;
using testing::PcmFormat;
using testing::Samples;
using testing::TempDir;
using testing::WavBuilder;
using testing::WriteBytes;
using Entries = std::vector<VectorStore::Entry>;

class RecordingView final : public ListView {
 public:
  void SetFormatText(const std::string& text) override { log.push_back("format:" + text); }
  void SetSizeText(const std::string& text) override { log.push_back("size:" + text); }
  void ShowMessage(const char* text) override { log.push_back(std::string("message:") + text); }
  std::vector<std::string> log;
};

PcmFormat Format(uint32_t rate, uint16_t channels, uint16_t bits) {
  PcmFormat f;
  f.sampleRate = rate;
  f.channels = channels;
  f.bitsPerSample = bits;
  return f;
}

const PcmFormat kCd = Format(44100, 2, 16);

std::string Size(const std::string& number) {
  return "size:" + number + " Byte";
}

class ListRulesTest : public ::testing::Test {
 protected:
  std::string Wav(const std::string& name, size_t dataBytes, const PcmFormat& format = kCd) {
    return Write(name, CanonicalWav(format, Samples(dataBytes)));
  }
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string path = dir_.File(name);
    WriteBytes(path, bytes);
    return path;
  }
  // Drops the files and moves each one, in order, into the join list.
  void Join(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
      rules_.AddDroppedFiles({path});
      ASSERT_EQ(rules_.MoveToJoinList(0), MoveResult::kMoved) << path;
    }
  }
  std::vector<uint8_t> ReferenceBytes() const {
    std::vector<uint8_t> bytes(kFormatBytes);
    EncodeFormat(rules_.referenceFormat(), bytes.data());
    return bytes;
  }

  TempDir dir_;
  VectorStore found_;
  VectorStore join_;
  RecordingView view_;
  ListRules rules_{found_, join_, view_};
};

// Moving entries in and out: the size text follows every move, an entry moved back goes to the
// end of the found list, and the reference format stays with the file that entered last.
TEST_F(ListRulesTest, MovesKeepTheEstimateAndTheReferenceFormat) {
  std::string a = Wav("a.wav", 100);
  std::string b = Wav("b.wav", 300);
  std::string other = Wav("other.wav", 8);
  rules_.AddDroppedFiles({a, b, other});
  ASSERT_EQ(rules_.MoveToJoinList(0), MoveResult::kMoved);
  ASSERT_EQ(rules_.MoveToJoinList(0), MoveResult::kMoved);
  EXPECT_EQ(view_.log, (std::vector<std::string>{Size("100"), Size("400")}));
  EXPECT_EQ(join_.entries(), (Entries{{a, 100}, {b, 300}}));
  EXPECT_EQ(found_.entries(), (Entries{{other, 8}}));

  JoinPlan request = rules_.MakeJoinPlan();
  EXPECT_EQ(request.estimatedDataSize, 400u);
  ASSERT_EQ(request.inputs.size(), 2u);
  EXPECT_EQ(request.inputs[1].path, b);
  EXPECT_EQ(request.inputs[1].recordedSize, 300u);

  rules_.MoveToFoundList(0);
  EXPECT_EQ(view_.log.back(), Size("300"));
  EXPECT_EQ(found_.entries(), (Entries{{other, 8}, {a, 100}}));
  rules_.MoveToFoundList(0);
  EXPECT_EQ(view_.log.back(), Size("0")) << "an emptied join list shows 0, not an empty text";
  EXPECT_EQ(join_.Count(), 0);
  EXPECT_EQ(rules_.referenceFormat().dataSize, 300u) << "b entered last and stays the reference";
  EXPECT_EQ(view_.log.size(), 4u) << "moves never touch the format text";
}

TEST_F(ListRulesTest, ClearJoinListEmptiesBothTextsAndAcceptsAnyFormatNext) {
  std::string a = Wav("a.wav", 100);
  std::string mono = Wav("mono.wav", 10, Format(8000, 1, 8));
  Join({a});
  rules_.AddDroppedFiles({a, mono});
  rules_.ShowFormat(0);
  view_.log.clear();

  rules_.ClearJoinList();
  EXPECT_EQ(join_.Count(), 0);
  EXPECT_EQ(found_.Count(), 2) << "the found list stays";
  EXPECT_EQ(view_.log, (std::vector<std::string>{"format:", "size:"}));
  EXPECT_EQ(rules_.estimatedDataSize(), 0u);

  EXPECT_EQ(rules_.MoveToJoinList(1), MoveResult::kMoved);
  EXPECT_EQ(rules_.referenceFormat().fmt.sampleRate, 8000u);
  EXPECT_EQ(view_.log.back(), Size("10"));
}

struct AcceptanceCase {
  const char* name;
  std::vector<uint8_t> candidate;
  bool accepted;
};

void PrintTo(const AcceptanceCase& c, std::ostream* os) {
  *os << c.name;
}

// A fmt body whose byte rate and block align disagree with the other fields, as some writers
// leave them.
std::vector<uint8_t> OddlyAlignedCd() {
  std::vector<uint8_t> body = FmtBody(kCd);
  body[8] = 0x11;   // byte rate, low byte
  body[12] = 0x06;  // block align 6 instead of 4
  return WavBuilder().Chunk("fmt ", body).Data(Samples(12)).Bytes();
}

std::vector<AcceptanceCase> AcceptanceCases() {
  return {
      {"SameFormat", CanonicalWav(kCd, Samples(8)), true},
      {"HalfTheRate", CanonicalWav(Format(22050, 2, 16), Samples(8)), false},
      {"Mono", CanonicalWav(Format(44100, 1, 16), Samples(8)), false},
      {"EightBit", CanonicalWav(Format(44100, 2, 8), Samples(8)), false},
      {"OnlyByteRateAndBlockAlignDiffer", OddlyAlignedCd(), true},
  };
}

class AcceptanceTest : public ListRulesTest,
                       public ::testing::WithParamInterface<AcceptanceCase> {};

// The join list holds a 16-bit stereo file at 44100 Hz; the candidate is moved in. A rejection
// shows the message and changes nothing; an acceptance makes the candidate the reference.
TEST_P(AcceptanceTest, CandidateIsJudgedByRateChannelsAndBits) {
  std::string first = Wav("first.wav", 100);
  std::string candidate = Write("candidate.wav", GetParam().candidate);
  Join({first});
  rules_.AddDroppedFiles({candidate});
  view_.log.clear();
  std::vector<uint8_t> referenceBefore = ReferenceBytes();

  MoveResult result = rules_.MoveToJoinList(0);

  if (GetParam().accepted) {
    EXPECT_EQ(result, MoveResult::kMoved);
    EXPECT_EQ(join_.Count(), 2);
    EXPECT_EQ(found_.Count(), 0);
    WavInfo fresh{};
    ASSERT_EQ(ProbeWav(candidate.c_str(), &fresh), 1);
    EXPECT_EQ(rules_.referenceFormat().fmt.byteRate, fresh.fmt.byteRate);
    EXPECT_EQ(rules_.referenceFormat().fmt.blockAlign, fresh.fmt.blockAlign);
    EXPECT_EQ(view_.log, (std::vector<std::string>{Size(std::to_string(100 + fresh.dataSize))}));
  } else {
    EXPECT_EQ(result, MoveResult::kRejected);
    EXPECT_EQ(view_.log,
              (std::vector<std::string>{std::string("message:") + Text(TextId::kFormatMismatch)}));
    EXPECT_EQ(join_.entries(), (Entries{{first, 100}}));
    EXPECT_EQ(found_.Count(), 1);
    EXPECT_EQ(ReferenceBytes(), referenceBefore);
    EXPECT_EQ(rules_.estimatedDataSize(), 100u);
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, AcceptanceTest, ::testing::ValuesIn(AcceptanceCases()),
                         [](const auto& p) { return std::string(p.param.name); });

std::vector<std::string> SortedPaths(const VectorStore& store) {
  std::vector<std::string> paths;
  for (const VectorStore::Entry& entry : store.entries()) {
    paths.push_back(entry.path);
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

// Every "*.wav" name takes part whatever its case; what fails the probe (a broken file, a
// folder named like a WAV file) is skipped, and so is every other name.
TEST_F(ListRulesTest, ScanFolderListsTheUsableWavFilesAsFolderSlashName) {
  std::filesystem::create_directory(dir_.path() / "scan");
  std::filesystem::create_directory(dir_.path() / "scan" / "folder.wav");
  Wav("scan/a.wav", 10);
  Wav("scan/B.WAV", 20, Format(8000, 1, 8));
  Wav("scan/notes.txt", 30);
  Wav("scan/a.wav.bak", 40);
  Write("scan/broken.wav", {'R', 'I', 'F', 'F'});
  std::string folder = dir_.File("scan");
  rules_.AddDroppedFiles({Wav("old.wav", 4)});

  for (int run = 0; run < 2; ++run) {  // a second scan lists every file once again
    rules_.ScanFolder(folder);
    EXPECT_EQ(SortedPaths(found_),
              (std::vector<std::string>{folder + "/B.WAV", folder + "/a.wav"}));
  }
  size_t a = found_.Path(0) == folder + "/a.wav" ? 0 : 1;
  EXPECT_EQ(found_.entries()[a].recordedSize, 10u);
  EXPECT_EQ(found_.entries()[1 - a].recordedSize, 20u);
  EXPECT_TRUE(view_.log.empty());
  EXPECT_EQ(join_.Count(), 0);

  // The slash goes in even after a separator the folder already ends with.
  std::string trailing = folder + "/";
  rules_.ScanFolder(trailing);
  EXPECT_EQ(SortedPaths(found_),
            (std::vector<std::string>{trailing + "/B.WAV", trailing + "/a.wav"}));
}

TEST_F(ListRulesTest, ScanOfAFolderWithoutWavFilesOrOfNoFolderEmptiesTheFoundList) {
  std::filesystem::create_directory(dir_.path() / "empty");
  Wav("empty/readme.txt", 10);
  for (const std::string& folder : {dir_.File("empty"), dir_.File("missing")}) {
    rules_.AddDroppedFiles({Wav("old.wav", 4)});
    ASSERT_EQ(found_.Count(), 1);
    rules_.ScanFolder(folder);
    EXPECT_EQ(found_.Count(), 0) << folder;
  }
}

// Scanning again after a move lists the moved file once more, and moving it again puts the same
// path into the join list twice; moving one back next to its scanned twin gives two entries.
TEST_F(ListRulesTest, NeitherListRefusesAPathItAlreadyHolds) {
  std::filesystem::create_directory(dir_.path() / "scan");
  std::string a = Wav("scan/a.wav", 10);
  std::string folder = dir_.File("scan");
  std::string scanned = folder + "/a.wav";
  rules_.ScanFolder(folder);
  ASSERT_EQ(rules_.MoveToJoinList(0), MoveResult::kMoved);
  rules_.ScanFolder(folder);
  ASSERT_EQ(rules_.MoveToJoinList(0), MoveResult::kMoved);
  EXPECT_EQ(join_.entries(), (Entries{{scanned, 10}, {scanned, 10}}));
  rules_.ScanFolder(folder);
  rules_.MoveToFoundList(0);
  EXPECT_EQ(found_.entries(), (Entries{{scanned, 10}, {scanned, 10}}));
  EXPECT_EQ(rules_.estimatedDataSize(), 10u);
}

TEST_F(ListRulesTest, DropReplacesTheFoundListWithTheUsableFilesInDropOrder) {
  std::string a = Wav("a.wav", 10);
  std::string c = Wav("c.wav", 30);
  std::string text = Wav("notes.txt", 5);  // a WAV file whatever its name: it is usable
  rules_.AddDroppedFiles({a});
  rules_.AddDroppedFiles({c, dir_.File("missing.wav"), dir_.path().string(), a, text});
  EXPECT_EQ(found_.entries(), (Entries{{c, 30}, {a, 10}, {text, 5}}));

  rules_.AddDroppedFiles({dir_.path().string(), dir_.File("missing.wav")});
  EXPECT_EQ(found_.Count(), 0) << "a drop of nothing usable empties the list";
  EXPECT_TRUE(view_.log.empty());
}

struct FormatTextCase {
  const char* name;
  PcmFormat format;
  const char* text;
};

void PrintTo(const FormatTextCase& c, std::ostream* os) {
  *os << c.name;
}

class ShowFormatTest : public ListRulesTest,
                       public ::testing::WithParamInterface<FormatTextCase> {};

// The found list holds a 22050 Hz mono file, selected first, and the case's file: its text
// replaces the earlier one whatever its channel count.
TEST_P(ShowFormatTest, SetsTheTextOfTheSelectedFile) {
  std::string earlier = Wav("earlier.wav", 4, Format(22050, 1, 16));
  std::string file = Wav("file.wav", 12, GetParam().format);
  rules_.AddDroppedFiles({earlier, file});
  rules_.ShowFormat(0);
  rules_.ShowFormat(1);
  EXPECT_EQ(view_.log, (std::vector<std::string>{"format:22050Hz 16Bit Mono",
                                                 std::string("format:") + GetParam().text}));
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ShowFormatTest,
    ::testing::Values(FormatTextCase{"Stereo16", Format(44100, 2, 16), "44100Hz 16Bit Stereo"},
                      FormatTextCase{"Mono8", Format(44100, 1, 8), "44100Hz 8Bit Mono"},
                      FormatTextCase{"NoChannels", Format(44100, 0, 16), "44100Hz 16Bit 0ch"},
                      FormatTextCase{"ThreeChannels", Format(48000, 3, 24), "48000Hz 24Bit 3ch"},
                      FormatTextCase{"SixChannels", Format(44100, 6, 16), "44100Hz 16Bit 6ch"}),
    [](const auto& p) { return std::string(p.param.name); });

// A found entry whose file has gone can be neither shown nor moved, silently; a join entry
// whose file has gone can still be moved back.
TEST_F(ListRulesTest, EntriesWhoseFileWentAway) {
  std::string a = Wav("a.wav", 10);
  std::string b = Wav("b.wav", 20);
  Join({a});
  rules_.AddDroppedFiles({b});
  rules_.ShowFormat(0);
  std::filesystem::remove(a);
  std::filesystem::remove(b);
  view_.log.clear();

  rules_.ShowFormat(0);
  EXPECT_EQ(rules_.MoveToJoinList(0), MoveResult::kIgnored);
  EXPECT_TRUE(view_.log.empty());
  EXPECT_EQ(found_.entries(), (Entries{{b, 20}}));

  rules_.MoveToFoundList(0);
  EXPECT_EQ(found_.entries(), (Entries{{b, 20}, {a, 10}}));
  EXPECT_EQ(view_.log, (std::vector<std::string>{Size("0")}));
}

TEST_F(ListRulesTest, NegativeOrMissingIndexChangesNothing) {
  std::string a = Wav("a.wav", 10);
  std::string b = Wav("b.wav", 20);
  Join({a});
  rules_.AddDroppedFiles({b});
  view_.log.clear();
  for (int index : {-1, 1, 5}) {
    EXPECT_EQ(rules_.MoveToJoinList(index), MoveResult::kIgnored);
    rules_.MoveToFoundList(index);
    rules_.ShowFormat(index);
  }
  EXPECT_EQ(found_.entries(), (Entries{{b, 20}}));
  EXPECT_EQ(join_.entries(), (Entries{{a, 10}}));
  EXPECT_EQ(rules_.estimatedDataSize(), 10u);
  EXPECT_TRUE(view_.log.empty());
}

// The recorded size travels with the entry: a file that grew after it was listed still counts
// with its old size, in the estimate and when it moves back.
TEST_F(ListRulesTest, RecordedSizeIsNeverRefreshed) {
  std::string a = Wav("a.wav", 10);
  rules_.AddDroppedFiles({a});
  Wav("a.wav", 50);
  ASSERT_EQ(rules_.MoveToJoinList(0), MoveResult::kMoved);
  EXPECT_EQ(view_.log.back(), Size("10"));
  rules_.MoveToFoundList(0);
  EXPECT_EQ(found_.entries(), (Entries{{a, 10}}));
}

// A data chunk's stored size is what the probe reports, however little the file holds; two
// such files of 1.5 GB each add up to more than a signed 32-bit sum can hold.
TEST_F(ListRulesTest, EstimateIsTheExactSumBeyondTwoGigabytes) {
  std::vector<uint8_t> large = WavBuilder().Fmt(kCd).ChunkWithSize("data", 1500000000, {}).Bytes();
  std::string a = Write("a.wav", large);
  std::string b = Write("b.wav", large);
  Join({a, b});
  EXPECT_EQ(view_.log.back(), Size("3000000000"));
  EXPECT_EQ(rules_.MakeJoinPlan().estimatedDataSize, 3000000000u);
}

// A file whose path needs exactly `length` bytes: the temporary folder's path, then a name
// padded to fit.
std::string PathOfLength(const std::string& folder, size_t length) {
  std::string name = "x.wav";
  name.insert(0, length - folder.size() - 1 - name.size(), 'p');
  return folder + "/" + name;
}

// The program's path buffers hold 259 bytes: a longer path is skipped, never cut short.
TEST_F(ListRulesTest, PathsLongerThan259BytesAreSkipped) {
  std::string folder = dir_.File("long");
  std::filesystem::create_directory(folder);
  std::string fits = PathOfLength(folder, kMaxPathBytes);
  std::string tooLong = PathOfLength(folder, kMaxPathBytes + 1);
  WriteBytes(fits, CanonicalWav(kCd, Samples(4)));
  WriteBytes(tooLong, CanonicalWav(kCd, Samples(4)));
  WavInfo info{};
  if (ProbeWav(tooLong.c_str(), &info) == 0) {
    GTEST_SKIP() << "this system cannot open a path of 260 bytes, so nothing would be cut";
  }

  rules_.AddDroppedFiles({tooLong, fits});
  EXPECT_EQ(found_.entries(), (Entries{{fits, 4}}));
  rules_.ScanFolder(folder);
  EXPECT_EQ(found_.entries(), (Entries{{fits, 4}}));
}

}  // namespace
}  // namespace vorlandix
