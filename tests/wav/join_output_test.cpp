// What the join does to its output's name on every platform: the name holds a complete join or
// what it held before, the temporary file is the join's own, fits where the target fits and
// goes at every ending, and a replaced file's other names keep what they held.
#include <limits.h>

#include <filesystem>

#include "support/files/file_names.h"
#include "support/files/path_limit.h"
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

#ifdef _WIN32
constexpr size_t kLongestPath = kMaxPathBytes;  // the ANSI functions' limit
#else
constexpr size_t kLongestPath = PATH_MAX - 1;  // PATH_MAX counts the terminator
#endif

// How much room the folder of a target leaves for a name beside it; 0: a folder in the test's
// own, with room to spare.
class TemporaryNameTest : public OutputTest, public ::testing::WithParamInterface<size_t> {
 protected:
  // A folder, nested under the test's own, whose path leaves exactly `room` bytes for a name.
  std::string FolderLeaving(size_t room) const {
    std::string folder = dir_.path().string();
    const size_t length = kLongestPath - 1 - room;  // the separator before the name counts
    while (folder.size() < length) {
      size_t part = std::min<size_t>(200, length - folder.size() - 1);
      if (length - folder.size() - 1 - part == 1) {
        --part;  // no step may be left for a folder of one separator and no name
      }
      folder = (fs::path(folder) / std::string(part, 's')).string();
    }
    return folder;
  }
};

// Where the folder's path leaves less room than the usual name needs, the temporary name
// shortens to fit, down to the target's own length, and is never the target's own name; with
// room to spare it is the usual recognisable name. The join names its new file so while it
// writes on Windows, and natively when it links the file to replace the target: it completes
// at every room and leaves the target alone in its folder.
TEST_P(TemporaryNameTest, FitsBesideTheTarget) {
  const size_t room = GetParam();
  std::string folder = room == 0 ? (dir_.path() / "plain").string() : FolderLeaving(room);
  fs::create_directories(folder);
  std::string name = room == 0 || room >= 5 ? "o.wav" : std::string(room, 'o');
  std::string target = (fs::path(folder) / name).string();
  const size_t usual = std::string("~vorlandix-").size() + 10 + std::string(".tmp").size();
  const size_t expected = room == 0 ? usual : std::min(room, usual);
  if (room != 0) {
    ASSERT_EQ(MaxNameBytesBeside(target), room);
  }
  const std::string temporary = TemporaryNameFor(target, 42);
  EXPECT_EQ(temporary.size(), expected) << temporary;
  EXPECT_EQ(temporary.rfind("~vorlandix-", 0) == 0, expected == usual) << temporary;
  EXPECT_EQ(temporary.front() == '~', expected >= 2) << temporary;
  EXPECT_EQ(temporary.size() > 4 && temporary.substr(temporary.size() - 4) == ".tmp", expected >= 6)
      << temporary;
  EXPECT_NE(TemporaryNameFor(target, 43), temporary);
  // A name of one byte has 36 tokens: twice round them.
  for (uint64_t random = 0; random < 72; ++random) {
    EXPECT_NE(TemporaryNameFor(target, random), name) << random;
  }

  for (bool replacing : {false, true}) {
    SCOPED_TRACE(replacing ? "replacing" : "a new name");
    RecordingServices services;
    services.outputPath = target;
    NameList named;
    services.onFirstBlock = [&] { named = Names(folder); };
    EXPECT_TRUE(Run(services));
    EXPECT_EQ(services.messages, Messages{JoinMessage::kCompleted});
    EXPECT_EQ(ReadBytes(target), Joined());
    named.erase(std::remove(named.begin(), named.end(), name), named.end());
    EXPECT_LE(named.size(), 1u) << "one new file beside the target";
#ifdef _WIN32
    EXPECT_EQ(named.size(), 1u) << "every file has a name on Windows";
#endif
    for (const std::string& written : named) {
      EXPECT_EQ(written.size(), expected) << written;
    }
    EXPECT_EQ(Names(folder), NameList{name});
  }
}

// The usual name needs 25 bytes; shorter ones keep "~" and ".tmp" while the room allows.
INSTANTIATE_TEST_SUITE_P(Rooms, TemporaryNameTest, ::testing::Values(0, 25, 24, 6, 5, 2, 1));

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
