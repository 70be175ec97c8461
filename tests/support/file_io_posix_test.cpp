// POSIX-only promises of the file layer.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "support/files/file_io.h"
#include "tests/common/temp_dir.h"

namespace vorlandix {
namespace {

// With the standard streams closed the kernel hands out 0 first; the layer must still never
// return 0 for a success, nor 1 or 2, which would take the streams' places.
TEST(FileIoPosixTest, SuccessfulOpenNeverReturnsAStandardStream) {
  testing::TempDir dir;
  std::string path = dir.File("f.bin");
  testing::WriteBytes(path, {'x'});
  int saved[3];
  for (int i = 0; i < 3; ++i) {
    saved[i] = fcntl(i, F_DUPFD_CLOEXEC, 10);
  }
  for (int i = 0; i < 3; ++i) {
    close(i);
  }
  int opened = FileOpen(path.c_str(), ReadOnly::kYes);
  int created = FileCreate(dir.File("g.bin").c_str(), Exclusive::kYes, Truncate::kNo);
  int flags = opened > 0 ? fcntl(opened, F_GETFD) : -1;
  for (int i = 0; i < 3; ++i) {
    dup2(saved[i], i);
    close(saved[i]);
  }
  EXPECT_GE(opened, 3);
  EXPECT_GE(created, 3);
  EXPECT_NE(flags & FD_CLOEXEC, 0) << "moved descriptors stay close-on-exec";
  EXPECT_EQ(fcntl(0, F_GETFD) == -1, false) << "the standard streams are back";
  FileClose(opened);
  FileClose(created);
}

// Unlike Windows, POSIX lets an open file be deleted; the descriptor keeps working.
TEST(FileIoPosixTest, OpenFileCanBeDeletedOnThisPlatform) {
  testing::TempDir dir;
  std::string path = dir.File("f.bin");
  testing::WriteBytes(path, {'x', 'y'});
  int fd = FileOpen(path.c_str(), ReadOnly::kYes);
  ASSERT_GT(fd, 0);
  EXPECT_EQ(std::remove(path.c_str()), 0);
  char buffer[2];
  EXPECT_EQ(FileRead(fd, buffer, 2), 2);
  EXPECT_EQ(FileClose(fd), 1);
}

}  // namespace
}  // namespace vorlandix
