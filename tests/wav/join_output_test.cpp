// What the join does to its output's name on every platform: the name holds a complete join or
// what it held before, the temporary file is the join's own, fits where the target fits and
// goes at every ending, and a replaced file's other names keep what they held.
#include <filesystem>

#include "support/files/file_names.h"
#include "support/output/output_file.h"
#include "tests/common/written_files.h"
#include "tests/wav/output_fixture.h"

namespace vorlandix::testing {
namespace {

namespace fs = std::filesystem;
using Messages = std::vector<JoinMessage>;
using NameList = std::vector<std::string>;

// Join B runs to its end while join A is at its first block, both onto a name that did not
// exist: each writes a file of its own, B's complete file takes the name, and A, finding the
// name taken at its end, leaves B's file alone and deletes only its own.
TEST_F(OutputTest, TwoJoinsAtOnceWriteTheirOwnFilesAndTheFirstToFinishKeepsTheName) {
  RecordingServices second;
  second.outputPath = out_;
  size_t duringBoth = 0;
  second.onFirstBlock = [&] { duringBoth = FilesBeingWrittenIn(dir_.path()); };
  services_.onFirstBlock = [&] { EXPECT_TRUE(Run(second, true)); };

  EXPECT_FALSE(Run());
  EXPECT_EQ(duringBoth, 2u) << "two new files, one for each join";
  EXPECT_EQ(second.messages, Messages{JoinMessage::kCompleted});
  EXPECT_EQ(services_.messages, Messages{JoinMessage::kOutputOpenFailed});
  EXPECT_EQ(ReadBytes(out_), Joined(true)) << "the second join's complete file";
  EXPECT_EQ(Names(), (NameList{"a.wav", "b.wav", "out.wav"}));
}

// No fixed set of names that a folder could run out of, and names like the join's own that it
// did not create are not its to delete.
TEST_F(OutputTest, LeftoverFilesOfEarlierJoinsStopNoJoin) {
  NameList leftovers;
  for (int n = 0; n < 100; ++n) {
    leftovers.push_back("~vorlandix" + std::to_string(n) + ".tmp");
    WriteBytes(dir_.File(leftovers.back()), {'x'});
  }
  WriteBytes(out_, {'o', 'l', 'd'});
  EXPECT_TRUE(Run());
  EXPECT_EQ(ReadBytes(out_), Joined());
  NameList expected = leftovers;
  expected.insert(expected.end(), {"a.wav", "b.wav", "out.wav"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(), expected);
}

// The ANSI functions take paths of at most 259 bytes, and file systems names of at most 255:
// a target at either limit can be joined into, as a new name and as a replacement, also when
// its name is shorter than the temporary file's usual one.
TEST_F(OutputTest, TargetsAtThePathAndNameLimitsCanBeWritten) {
  const size_t kPathBytes = 258;
  std::string folder = dir_.path().string();
  size_t longest = std::min<size_t>(255, kPathBytes - folder.size() - 1);
  std::string longName = dir_.File(std::string(longest - 4, 'n') + ".wav");
  // A folder that brings "folder/sub/o.wav" to exactly 258 bytes.
  std::string sub = std::string(kPathBytes - folder.size() - 2 - 5, 's');
  fs::create_directory(dir_.path() / sub);
  std::string shortName = (dir_.path() / sub / "o.wav").string();
  ASSERT_EQ(shortName.size(), kPathBytes);
  ASSERT_EQ(longName.size(), std::min<size_t>(kPathBytes, folder.size() + 1 + 255));

  for (const std::string& target : {longName, shortName}) {
    for (bool replacing : {false, true}) {
      SCOPED_TRACE(target.size() == kPathBytes ? "a 258-byte path" : "a 255-byte name");
      SCOPED_TRACE(replacing ? "replacing" : "a new name");
      RecordingServices services;
      services.outputPath = target;
      EXPECT_TRUE(Run(services));
      EXPECT_EQ(services.messages, Messages{JoinMessage::kCompleted});
      EXPECT_EQ(ReadBytes(target), Joined());
      EXPECT_TRUE(Temporaries(Names(fs::path(target).parent_path())).empty());
    }
  }
}

// Where the platform's limits leave room for less than the usual name, the temporary name
// shortens, but never below the target's own length.
TEST(TemporaryName, IsRecognisableAndShortensToFit) {
  TempDir dir;
  std::string usual = TemporaryNameFor(dir.File("out.wav"), 42);
  EXPECT_EQ(usual.rfind("~vorlandix-", 0), 0u) << usual;
  EXPECT_EQ(usual.substr(usual.size() - 4), ".tmp") << usual;
  EXPECT_NE(TemporaryNameFor(dir.File("out.wav"), 43), usual);
  size_t room = MaxNameBytesBeside(dir.File("out.wav"));
  EXPECT_LE(usual.size(), room);
}

// A file with other names (hard links) is replaced by the rename like any other: the chosen
// name leads to the complete join, a new file, and every other name keeps the old contents
// whole, longer than the join as they are here.
TEST_F(OutputTest, HardLinkedFileIsReplacedUnderTheChosenNameOnly) {
  std::vector<uint8_t> old = Samples(5000, 9);
  WriteBytes(out_, old);
  std::string other = dir_.File("other name.wav");
  fs::create_hard_link(out_, other);
  FileIdentity before{};
  ASSERT_TRUE(GetFileIdentity(out_.c_str(), &before));

  EXPECT_TRUE(Run());
  EXPECT_EQ(services_.messages, Messages{JoinMessage::kCompleted});
  EXPECT_EQ(ReadBytes(out_), Joined());
  EXPECT_EQ(ReadBytes(other), old);
  FileIdentity after{};
  ASSERT_TRUE(GetFileIdentity(out_.c_str(), &after));
  EXPECT_FALSE(after == before) << "a new file under the chosen name";
  EXPECT_EQ(Names(), (NameList{"a.wav", "b.wav", "other name.wav", "out.wav"}));
}

}  // namespace
}  // namespace vorlandix::testing
