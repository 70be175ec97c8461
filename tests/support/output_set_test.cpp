// A set of outputs appears whole or not at all: names given together once every part is
// complete, a failure while naming takes back the names given and puts the old files back, and
// an interruption's record puts held files back before it deletes new ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/files/file_io.h"
#include "support/output/output_set.h"
#include "support/output/pending_file.h"
#include "tests/common/temp_dir.h"

namespace vorlandix::testing {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;
using Names = std::vector<std::string>;

Bytes Text(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

class OutputSetTest : public ::testing::Test {
 protected:
  std::vector<std::string> Targets(const Names& names) const {
    std::vector<std::string> targets;
    for (const std::string& name : names) {
      targets.push_back(dir_.File(name));
    }
    return targets;
  }

  // Creates every part and writes "new N" into part N.
  static void CreateAndWrite(OutputSet& set) {
    for (size_t i = 0; i < set.size(); ++i) {
      ASSERT_EQ(set.part(i).Create(), CreateResult::kCreated);
      std::string text = "new " + std::to_string(i);
      ASSERT_EQ(FileWrite(set.part(i).fd(), text.data(), static_cast<int32_t>(text.size())),
                static_cast<int32_t>(text.size()));
    }
  }

  Names Present() const { return SortedNames(dir_.path()); }

  TempDir dir_;
};

TEST_F(OutputSetTest, NamesEveryPartOnceAllAreComplete) {
  WriteBytes(dir_.File("b.wav"), Text("old b"));
  OutputSet set(Targets({"a.wav", "b.wav", "c.wav"}));
  EXPECT_EQ(set.part(1).nameKind(), OutputName::kFile);
  CreateAndWrite(set);
  // Until the commit no name but the old file's leads to a part (the parts may have none).
  Names named;
  for (const std::string& name : Present()) {
    if (name.rfind("~vorlandix-", 0) != 0) {
      named.push_back(name);
    }
  }
  EXPECT_EQ(named, Names{"b.wav"});
  EXPECT_EQ(ReadBytes(dir_.File("b.wav")), Text("old b"));
  SetCommit done = set.Commit();
  EXPECT_EQ(done.result, CommitResult::kDone);
  EXPECT_EQ(Present(), (Names{"a.wav", "b.wav", "c.wav"}));
  EXPECT_EQ(ReadBytes(dir_.File("a.wav")), Text("new 0"));
  EXPECT_EQ(ReadBytes(dir_.File("b.wav")), Text("new 1"));
  EXPECT_EQ(ReadBytes(dir_.File("c.wav")), Text("new 2"));
}

// The third name is taken by a folder after the parts were made: the first two names go again,
// the replaced file comes back, and no temporary stays.
TEST_F(OutputSetTest, ANameThatCannotBeGivenTakesBackTheOthers) {
  for (bool thirdReplaces : {false, true}) {
    SCOPED_TRACE(thirdReplaces);
    TempDir dir;
    WriteBytes(dir.File("a.wav"), Text("old a"));
    if (thirdReplaces) {
      WriteBytes(dir.File("c.wav"), Text("old c"));
    }
    OutputSet set({dir.File("a.wav"), dir.File("b.wav"), dir.File("c.wav")});
    CreateAndWrite(set);
    fs::remove(dir.File("c.wav"));
    fs::create_directory(dir.File("c.wav"));
    SetCommit failed = set.Commit();
    EXPECT_EQ(failed.result, CommitResult::kNameFailed);
    EXPECT_EQ(failed.part, 2u);
    EXPECT_EQ(SortedNames(dir.path()), (Names{"a.wav", "c.wav"}));
    EXPECT_EQ(ReadBytes(dir.File("a.wav")), Text("old a"));
    EXPECT_TRUE(fs::is_directory(dir.File("c.wav")));
  }
}

TEST_F(OutputSetTest, AbandonedSetLeavesEveryOldFileAndNoTemporary) {
  WriteBytes(dir_.File("a.wav"), Text("old a"));
  {
    OutputSet set(Targets({"a.wav", "b.wav"}));
    CreateAndWrite(set);
  }
  EXPECT_EQ(Present(), (Names{"a.wav"}));
  EXPECT_EQ(ReadBytes(dir_.File("a.wav")), Text("old a"));
}

// The handler's record: a held file returns under its name over the new file there, and every
// pending file goes, however many there are (more than one block of slots).
TEST_F(OutputSetTest, InterruptionPutsHeldFilesBackAndDeletesNewOnes) {
  WriteBytes(dir_.File("held"), Text("old"));
  WriteBytes(dir_.File("name"), Text("new"));
  int held = RememberHeldFile(dir_.File("held").c_str(), dir_.File("name").c_str());
  ASSERT_GE(held, 0);
  std::vector<int> slots;
  for (int i = 0; i < 40; ++i) {
    std::string path = dir_.File("temp" + std::to_string(i));
    WriteBytes(path, Text("t"));
    slots.push_back(RememberPendingFile(path.c_str()));
    ASSERT_GE(slots.back(), 0);
  }
  WriteBytes(dir_.File("moved"), Text("m"));
  RepointPendingFile(slots[3], dir_.File("moved").c_str());
  ForgetPendingFile(slots[5]);
  DeletePendingFiles();
  EXPECT_EQ(Present(), (Names{"name", "temp3", "temp5"}));  // temp3 is "moved" now
  EXPECT_EQ(ReadBytes(dir_.File("name")), Text("old"));
  ForgetPendingFile(held);
  for (int slot : slots) {
    ForgetPendingFile(slot);
  }
}

}  // namespace
}  // namespace vorlandix::testing
