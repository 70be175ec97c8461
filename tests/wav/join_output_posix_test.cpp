// What a replaced file keeps on POSIX, where a rename would otherwise give it the new file's
// mode and owner and put a file in the place of a symbolic link; and outputs that are no
// regular file, which are refused before anything is asked or written.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>

#include "tests/wav/output_fixture.h"

namespace vorlandix::testing {
namespace {

namespace fs = std::filesystem;
using Messages = std::vector<JoinMessage>;
using NameList = std::vector<std::string>;

constexpr uid_t kNobody = 65534;

struct stat StatusOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
  return status;
}

TEST_F(OutputTest, ReplacedFileKeepsItsPermissionBits) {
  for (mode_t mode : {0600, 0640, 0755}) {
    SCOPED_TRACE(mode);
    WriteBytes(out_, {'o', 'l', 'd'});
    ASSERT_EQ(chmod(out_.c_str(), mode), 0);
    EXPECT_TRUE(Run());
    EXPECT_EQ(ReadBytes(out_), Joined());
    EXPECT_EQ(StatusOf(out_).st_mode & 07777, mode);
  }
}

// Only a process that may give files away can keep another user's file by a rename; the file
// keeps its owner either way.
TEST_F(OutputTest, ReplacedFileKeepsItsOwner) {
  WriteBytes(out_, {'o', 'l', 'd'});
  if (chown(out_.c_str(), kNobody, kNobody) != 0) {
    GTEST_SKIP() << "this process cannot give a file to another user";
  }
  EXPECT_TRUE(Run());
  EXPECT_EQ(ReadBytes(out_), Joined());
  EXPECT_EQ(StatusOf(out_).st_uid, kNobody);
  EXPECT_EQ(StatusOf(out_).st_gid, kNobody);
}

// A user who may write another user's file, but not give files away, replaces it by the rename
// all the same: the replacement keeps the permission bits and belongs to the user who joined.
TEST_F(OutputTest, AnotherUsersFileIsReplacedWithItsModeByAnOrdinaryUser) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "the test takes an ordinary user's rights from root";
  }
  WriteBytes(out_, {'o', 'l', 'd'});
  ASSERT_EQ(chmod(out_.c_str(), 0666), 0);
  ASSERT_EQ(chmod(dir_.path().c_str(), 0777), 0);
  std::string other = dir_.File("other name.wav");
  fs::create_hard_link(out_, other);
  ASSERT_EQ(setegid(kNobody), 0);
  ASSERT_EQ(seteuid(kNobody), 0);
  bool completed = Run();
  ASSERT_EQ(seteuid(0), 0);
  ASSERT_EQ(setegid(0), 0);

  EXPECT_TRUE(completed);
  EXPECT_EQ(ReadBytes(out_), Joined());
  EXPECT_EQ(StatusOf(out_).st_mode & 07777, 0666u);
  EXPECT_EQ(StatusOf(out_).st_uid, kNobody);
  EXPECT_EQ(ReadBytes(other), (Bytes{'o', 'l', 'd'}));
  EXPECT_EQ(StatusOf(other).st_uid, 0u);
}

// The link stays a link to the same place, and the file it leads to, in another folder,
// holds the join; neither folder keeps a temporary file.
TEST_F(OutputTest, SymbolicLinkStaysAndTheFileItLeadsToIsReplaced) {
  fs::create_directory(dir_.path() / "real");
  std::string file = dir_.File("real/take.wav");
  WriteBytes(file, {'o', 'l', 'd'});
  ASSERT_EQ(chmod(file.c_str(), 0600), 0);
  fs::create_symlink("real/take.wav", out_);

  EXPECT_TRUE(Run());
  EXPECT_EQ(services_.overwriteQuestions, 1);
  EXPECT_TRUE(fs::is_symlink(out_));
  EXPECT_EQ(fs::read_symlink(out_), "real/take.wav");
  EXPECT_EQ(ReadBytes(file), Joined());
  EXPECT_EQ(StatusOf(file).st_mode & 07777, 0600u);
  EXPECT_EQ(Names(), (NameList{"a.wav", "b.wav", "out.wav", "real"}));
  EXPECT_EQ(Names(dir_.path() / "real"), NameList{"take.wav"});
}

// A FIFO, a device, a symbolic link that leads nowhere: nothing is asked, nothing written,
// and the name stays what it was.
TEST_F(OutputTest, OutputThatIsNoRegularFileIsRefusedAndLeftAlone) {
  std::string fifo = dir_.File("fifo.wav");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  std::string broken = dir_.File("broken.wav");
  fs::create_symlink("nowhere.wav", broken);
  std::vector<std::string> outputs = {fifo, broken};
  std::string device = dir_.File("null.wav");
  if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    outputs.push_back(device);
  }
  for (const std::string& output : outputs) {
    SCOPED_TRACE(output);
    struct stat before = StatusOf(output);
    RecordingServices services;
    services.outputPath = output;
    EXPECT_FALSE(Run(services));
    EXPECT_EQ(services.messages, Messages{JoinMessage::kOutputOpenFailed});
    EXPECT_EQ(services.overwriteQuestions, 0);
    struct stat after = StatusOf(output);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
  }
  EXPECT_TRUE(Temporaries(Names()).empty());
  EXPECT_FALSE(fs::exists(dir_.File("nowhere.wav")));
}

}  // namespace
}  // namespace vorlandix::testing
