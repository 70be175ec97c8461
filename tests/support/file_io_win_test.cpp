// Windows-only promises of the file layer, on the real C runtime.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/files/file_io.h"
#include "support/files/file_probe.h"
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

// The probe's open, made with the system's own calls: shared with writers as the runtime's is,
// not deletable while open, and never a device or a folder.
TEST(FileProbeWinTest, OpensOnlyDiskFilesSharedAsTheRuntimeDoes) {
  testing::TempDir dir;
  std::string path = dir.File("f.bin");
  testing::WriteBytes(path, {'a', 'b', 'c', 'd', 'e'});
  OpenFault fault = OpenFault::kDenied;
  int64_t length = 0;
  int fd = FileOpenRegular(path.c_str(), &fault, &length);
  ASSERT_GT(fd, 2);
  EXPECT_EQ(fault, OpenFault::kNone);
  EXPECT_EQ(length, 5);
  int writer = FileOpen(path.c_str(), ReadOnly::kNo);
  EXPECT_GT(writer, 0);
  EXPECT_EQ(FileWrite(writer, "xyz", 3), 3) << "a writer shares the file";
  FileClose(writer);
  EXPECT_NE(std::remove(path.c_str()), 0);
  char bytes[4] = {};
  EXPECT_EQ(FileReadAt(fd, bytes, 3, 2), 3);
  EXPECT_EQ(std::string(bytes, 3), "zde");
  EXPECT_EQ(FileReadAt(fd, bytes, 3, 5), 0) << "at the end";
  EXPECT_EQ(FileLength64(fd), 5);
  EXPECT_EQ(FileClose(fd), 1);

  EXPECT_EQ(FileOpenRegular("NUL", &fault, &length), 0);
  EXPECT_EQ(fault, OpenFault::kNotRegular);
  EXPECT_EQ(FileOpenRegular("CON", &fault, &length), 0) << "without a console it cannot open";
  std::filesystem::create_directory(dir.path() / "folder");
  EXPECT_EQ(FileOpenRegular(dir.File("folder").c_str(), &fault, &length), 0);
  EXPECT_EQ(fault, OpenFault::kNotRegular);
  EXPECT_EQ(FileOpenRegular(dir.File("absent").c_str(), &fault, &length), 0);
  EXPECT_EQ(fault, OpenFault::kMissing);
}

}  // namespace
}  // namespace vorlandix
