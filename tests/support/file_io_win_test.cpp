// Windows-only promises of the file layer, on the real C runtime.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "support/file_io.h"
#include "tests/common/temp_dir.h"

namespace vorlandix {
namespace {

// The runtime opens files shared for reading and writing but not for deletion, so the join
// must close its output before it deletes it.
TEST(FileIoWinTest, OpenFileCannotBeDeletedUntilClosed) {
  testing::TempDir dir;
  std::string path = dir.File("f.bin");
  testing::WriteBytes(path, {'x'});
  for (ReadOnly readOnly : {ReadOnly::kYes, ReadOnly::kNo}) {
    int fd = FileOpen(path.c_str(), readOnly);
    ASSERT_GT(fd, 0);
    EXPECT_NE(std::remove(path.c_str()), 0) << "readOnly=" << static_cast<int>(readOnly);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(FileClose(fd), 1);
  }
  int fd = FileCreate(path.c_str(), Exclusive::kNo, Truncate::kYes);
  ASSERT_GT(fd, 0);
  EXPECT_NE(std::remove(path.c_str()), 0);
  EXPECT_EQ(FileClose(fd), 1);
  EXPECT_EQ(std::remove(path.c_str()), 0);
}

// Another opener may read and write the same file while it is open.
TEST(FileIoWinTest, OpenFileIsSharedForReadingAndWriting) {
  testing::TempDir dir;
  std::string path = dir.File("f.bin");
  testing::WriteBytes(path, {'x'});
  int first = FileOpen(path.c_str(), ReadOnly::kNo);
  int second = FileOpen(path.c_str(), ReadOnly::kNo);
  EXPECT_GT(first, 0);
  EXPECT_GT(second, 0);
  EXPECT_NE(first, second);
  FileClose(first);
  FileClose(second);
}

// Even a program without a console has descriptors 0 to 2 taken, so the first is 3.
TEST(FileIoWinTest, FirstDescriptorOfTheProcessIsThree) {
  testing::TempDir dir;
  std::string path = dir.File("f.bin");
  testing::WriteBytes(path, {'x'});
  int fd = FileOpen(path.c_str(), ReadOnly::kYes);
  EXPECT_EQ(fd, 3);
  FileClose(fd);
}

}  // namespace
}  // namespace vorlandix
