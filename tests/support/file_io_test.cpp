// The file layer on the real runtime of each build: modes, the 0-means-no-file convention,
// errno after an exclusive create, seek and read at the edges of a file, and the byte sources
// over a descriptor when the file shrinks beneath them.
#include "support/files/file_io.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "support/io/byte_source.h"
#include "tests/common/temp_dir.h"

namespace vorlandix {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// Every test here starts from a fresh folder holding the eight bytes "abcdefgh" under one path and
// nothing under another. A descriptor comes from an open or create, goes through seeks, reads or
// writes, and is closed; what reached the disk is then checked by path, apart from the descriptor.
// Because a failed open or create gives 0, ASSERT_GT ends a test before such a value is used. The
// parameterized suite builds on the same fixture to put two byte sources through one scenario.
class FileIoTest : public ::testing::Test {
 protected:
  // Members are initialized in declaration order, so the folder must stay ahead of the two paths
  // built from it.
  TempDir dir_;
  std::string existing_ = dir_.File("existing.bin");
  std::string missing_ = dir_.File("missing.bin");
  void SetUp() override { WriteBytes(existing_, {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}); }
};

TEST_F(FileIoTest, ExclusiveCreateWinsOverTruncateAndSetsEexist) {
  // Cleared first because a successful call need not reset errno; a leftover EEXIST would
  // otherwise pass for this call's.
  errno = 0;
  EXPECT_EQ(FileCreate(existing_.c_str(), Exclusive::kYes, Truncate::kYes), 0);
  EXPECT_EQ(errno, EEXIST);
  // Pins the number itself, since the tests below compare errno with a literal 17.
  EXPECT_EQ(EEXIST, 17);
  EXPECT_EQ(ReadBytes(existing_).size(), 8u) << "the existing file must stay as it was";
}

TEST_F(FileIoTest, ExclusiveCreateMakesAnEmptyWritableFileOnce) {
  int fd = FileCreate(missing_.c_str(), Exclusive::kYes, Truncate::kNo);
  ASSERT_GT(fd, 0);
  EXPECT_EQ(FileWrite(fd, "xyz", 3), 3);
  EXPECT_EQ(FileClose(fd), 1);
  EXPECT_EQ(ReadBytes(missing_), (std::vector<unsigned char>{'x', 'y', 'z'}));

  // The same call as above now meets the file it made, so it must fail.
  errno = 0;
  EXPECT_EQ(FileCreate(missing_.c_str(), Exclusive::kYes, Truncate::kNo), 0);
  EXPECT_EQ(errno, 17);
}

TEST_F(FileIoTest, TruncatingCreateEmptiesAndPlainCreateKeepsContents) {
  int fd = FileCreate(existing_.c_str(), Exclusive::kNo, Truncate::kNo);
  ASSERT_GT(fd, 0);
  // A seek to the end returns the length, so 8 shows the contents survived the create itself,
  // before any close.
  EXPECT_EQ(FileSeek(fd, 0, kSeekEnd), 8);
  EXPECT_EQ(FileClose(fd), 1);
  EXPECT_EQ(ReadBytes(existing_).size(), 8u);

  fd = FileCreate(existing_.c_str(), Exclusive::kNo, Truncate::kYes);
  ASSERT_GT(fd, 0);
  EXPECT_EQ(FileClose(fd), 1);
  EXPECT_EQ(ReadBytes(existing_).size(), 0u);
}

TEST_F(FileIoTest, CreateFailureOtherThanExistingNameIsNotEexist) {
  std::string inMissingFolder = dir_.File("no-such-folder/out.wav");
  errno = 0;
  EXPECT_EQ(FileCreate(inMissingFolder.c_str(), Exclusive::kYes, Truncate::kNo), 0);
  EXPECT_NE(errno, 17);
}

TEST_F(FileIoTest, OpenOfMissingFileOrFolderGivesZero) {
  EXPECT_EQ(FileOpen(missing_.c_str(), ReadOnly::kYes), 0);
  EXPECT_EQ(FileOpen(missing_.c_str(), ReadOnly::kNo), 0);
  EXPECT_EQ(FileOpen(dir_.File("no-such-folder/x.wav").c_str(), ReadOnly::kYes), 0);
  EXPECT_FALSE(std::filesystem::exists(missing_)) << "an open must not create the file";
}

TEST_F(FileIoTest, ReadOnlyOpenCannotWrite) {
  int fd = FileOpen(existing_.c_str(), ReadOnly::kYes);
  ASSERT_GT(fd, 0);
  // A refused write reports 0 bytes, not -1.
  EXPECT_EQ(FileWrite(fd, "z", 1), 0);
  EXPECT_EQ(FileClose(fd), 1);
  EXPECT_EQ(ReadBytes(existing_)[0], 'a');
}

TEST_F(FileIoTest, ReadWriteOpenWritesInPlace) {
  int fd = FileOpen(existing_.c_str(), ReadOnly::kNo);
  ASSERT_GT(fd, 0);
  // Offset 2 is 'c', so the two bytes replace "cd" and the length stays 8.
  EXPECT_EQ(FileSeek(fd, 2, kSeekSet), 2);
  EXPECT_EQ(FileWrite(fd, "ZZ", 2), 2);
  EXPECT_EQ(FileClose(fd), 1);
  EXPECT_EQ(ReadBytes(existing_),
            (std::vector<unsigned char>{'a', 'b', 'Z', 'Z', 'e', 'f', 'g', 'h'}));
}

TEST_F(FileIoTest, BytesPassUnchanged) {
  // Newlines, carriage returns and the old end-of-file mark 0x1A must survive a round trip.
  const unsigned char bytes[] = {'\n', '\r', '\n', 0x1A, 0, 0xFF, '\r'};
  int fd = FileCreate(missing_.c_str(), Exclusive::kYes, Truncate::kNo);
  ASSERT_GT(fd, 0);
  // In a text mode that translates newlines, the file would gain carriage returns and the bytes
  // read back would differ.
  EXPECT_EQ(FileWrite(fd, bytes, sizeof bytes), 7);
  EXPECT_EQ(FileClose(fd), 1);
  fd = FileOpen(missing_.c_str(), ReadOnly::kYes);
  ASSERT_GT(fd, 0);
  // Larger than the 7 bytes written, so any extra byte in the file would raise the count read.
  unsigned char back[16] = {};
  EXPECT_EQ(FileRead(fd, back, sizeof back), 7);
  EXPECT_EQ(std::vector<unsigned char>(back, back + 7),
            std::vector<unsigned char>(bytes, bytes + 7));
  EXPECT_EQ(FileClose(fd), 1);
}

TEST_F(FileIoTest, ReadsAndSeeksAtTheEdges) {
  int fd = FileOpen(existing_.c_str(), ReadOnly::kYes);
  ASSERT_GT(fd, 0);
  char buffer[16];
  EXPECT_EQ(FileRead(fd, buffer, 0), 0);
  EXPECT_EQ(FileSeek(fd, 6, kSeekSet), 6);
  // From offset 6 only "gh" is left, which moves the position to 8; the seek by -4 below therefore
  // lands on 4.
  EXPECT_EQ(FileRead(fd, buffer, 4), 2) << "a read across the end stops there";
  EXPECT_EQ(FileRead(fd, buffer, 4), 0) << "at the end";
  EXPECT_EQ(FileSeek(fd, -4, kSeekCur), 4);
  EXPECT_EQ(FileTell(fd), 4);
  EXPECT_EQ(FileSeek(fd, 100, kSeekSet), 100) << "past the end is allowed";
  EXPECT_EQ(FileRead(fd, buffer, 4), 0);
  EXPECT_EQ(FileSeek(fd, 3, kSeekSet), 3);
  // 3 - 10 would be -7.
  EXPECT_EQ(FileSeek(fd, -10, kSeekCur), -1) << "before the start fails";
  EXPECT_EQ(FileTell(fd), 3) << "and leaves the position";
  EXPECT_EQ(FileSeek(fd, -2, kSeekEnd), 6);
  EXPECT_EQ(FileClose(fd), 1);
}

// The byte sources over a descriptor, told the file's length when it held 8 bytes; it has
// since shrunk to 5. A read across the new end comes up short, and the read that asks for the
// rest finds the end: it never delivers the bytes before it again.
struct SourceKind {
  const char* name;
  std::unique_ptr<ByteSource> (*make)(int fd, int64_t length);
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SourceKind; without it a failure would print the parameter as raw bytes.
void PrintTo(const SourceKind& kind, std::ostream* os) {
  *os << kind.name;
}

std::unique_ptr<ByteSource> Sequential(int fd, int64_t length) {
  return std::make_unique<FileSource>(fd, 0, length);
}

std::unique_ptr<ByteSource> Positioned(int fd, int64_t length) {
  return std::make_unique<PositionedSource>(fd, length);
}

class ShrunkSourceTest : public FileIoTest, public ::testing::WithParamInterface<SourceKind> {};

TEST_P(ShrunkSourceTest, AReadAgainAfterAShortOneFindsTheEnd) {
  int fd = FileOpen(existing_.c_str(), ReadOnly::kYes);
  ASSERT_GT(fd, 0);
  std::unique_ptr<ByteSource> source = GetParam().make(fd, 8);
  // Cut by path while the descriptor is open, leaving "abcde" under a source that was told 8.
  std::filesystem::resize_file(existing_, 5);
  char buffer[8] = {};
  ASSERT_EQ(source->SeekTo(2), 2);
  EXPECT_EQ(source->Read(buffer, 4), 3) << "short: the file ends at 5";
  EXPECT_EQ(std::string(buffer, 3), "cde");
  // The position is now 5, the new end. Asking for the missing byte must give 0, not 'e' again.
  EXPECT_EQ(source->Read(buffer + 3, 1), 0) << "the rest, asked for again";
  EXPECT_EQ(source->Length(), 8) << "the length it was told";
  ASSERT_EQ(source->SeekTo(1), 1);
  EXPECT_EQ(source->Read(buffer, 2), 2);
  EXPECT_EQ(std::string(buffer, 2), "bc");
  // The read of "bc" ended at 3, so of the 8 bytes asked for only "de" remain.
  EXPECT_EQ(source->Read(buffer, 8), 2) << "on where the last read ended";
  EXPECT_EQ(std::string(buffer, 2), "de");
  // The source still exists here; a result of 1 shows that it left the descriptor open for its
  // caller to close.
  EXPECT_EQ(FileClose(fd), 1);
}

// The last argument makes each name part of a test's name, so names must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Sources, ShrunkSourceTest,
                         ::testing::Values(SourceKind{"Sequential", &Sequential},
                                           SourceKind{"Positioned", &Positioned}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(FileIoTest, CloseReportsOneThenZero) {
  int fd = FileOpen(existing_.c_str(), ReadOnly::kYes);
  ASSERT_GT(fd, 0);
  EXPECT_EQ(FileClose(fd), 1);
  // Nothing may be opened between the two closes, since the freed number could be handed out again
  // and this would close that file.
  EXPECT_EQ(FileClose(fd), 0) << "a descriptor that is no longer open";
}

TEST_F(FileIoTest, DescriptorsStartAboveTheStandardStreams) {
  int fd = FileOpen(existing_.c_str(), ReadOnly::kYes);
  EXPECT_GE(fd, 3);
  FileClose(fd);
}

}  // namespace
}  // namespace vorlandix
