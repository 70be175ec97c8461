// Faults every platform can make, through the real file layer and the dialog's real copier.
// The full disk is the process's file-size limit (where the system has one); the rights of an
// ordinary user are taken for the rows about read-only files.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/common/wav_builder.h"
#include "tests/faults/fault_platform.h"
#include "tests/faults/fault_rows.h"

namespace vorlandix::testing {
namespace {

namespace fs = std::filesystem;

constexpr uint64_t kHeader = 44;
constexpr uint64_t kBlock = kDialogBlockSize;
constexpr uint64_t kBothInputs = FaultFolder::kFirstDataSize + FaultFolder::kSecondDataSize;

const std::vector<std::string> kInputs = {"a.wav", "b.wav"};
const std::vector<std::string> kInputsAndOut = {"a.wav", "b.wav", "out.wav"};

// b.wav now holds 500 data bytes where 400 were listed: the header must be corrected at the
// end of the join.
void GrowSecondInput(FaultFolder& f) {
  WriteBytes(f.File("b.wav"), CanonicalWav({}, Samples(500, 9)));
}

// The last block is in the output: from now on the file may hold no more than 2 bytes, so the
// correction at offset 4 fails as on a disk with no room left.
void FillTheDiskAfterTheLastBlock(FaultFolder&, uint64_t copied) {
  if (copied == FaultFolder::kFirstDataSize + 500) {
    ASSERT_TRUE(LimitFileSize(2));
  }
}

// At the first block another program writes a complete file of its own beside the name and
// renames it into place, as a careful program does.
void AnotherProgramPutsItsFileUnderTheName(FaultFolder& f, uint64_t copied) {
  if (copied == kBlock) {
    WriteBytes(f.File("theirs.tmp"), {'t', 'h', 'e', 'i', 'r', 's'});
    fs::rename(f.File("theirs.tmp"), f.out);
    f.RecordOutput();
  }
}

constexpr fs::perms kReadOnlyFile =
    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
constexpr fs::perms kReadOnlyFolder =
    kReadOnlyFile | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;

// The old file may be written, but its folder takes no new file to join into: the join is
// refused before anything is written, since only a new file renamed over the old one replaces
// it whole.
void WritableOutputInAReadOnlyFolder(FaultFolder& f) {
  f.MoveOutputToSubfolder();
  f.WriteOldOutput();
  fs::permissions(f.out, fs::perms::all);
  fs::permissions(f.path() / "sub", kReadOnlyFolder);
}

}  // namespace

std::vector<Fault> CommonFaults() {
  return {
      Fault("InputCutInsideItsHeader", {JoinMessage::kInputChanged}, kInputs)
          .Before([](FaultFolder& f) { fs::resize_file(f.File("b.wav"), 30); }),
      Fault("InputReplacedByAFolder", {JoinMessage::kInputChanged}, kInputs)
          .Before([](FaultFolder& f) {
            fs::remove(f.File("b.wav"));
            fs::create_directory(f.File("b.wav"));
          }),
      Fault("InputCutWhileItIsCopied", {JoinMessage::kInputDataBroken}, kInputs)
          .During([](FaultFolder& f, uint64_t copied) {
            if (copied == kBlock) {
              fs::resize_file(f.File("a.wav"), kHeader + kBlock + 1000);
            }
          }),
      // Bytes added behind the data chunk while it is read are not the entry's samples.
      Fault("InputGrowsWhileItIsCopied", {JoinMessage::kCompleted}, kInputsAndOut)
          .During([](FaultFolder& f, uint64_t copied) {
            if (copied == kBlock) {
              std::vector<uint8_t> bytes = ReadBytes(f.File("a.wav"));
              std::vector<uint8_t> list = WavBuilder().Chunk("LIST", Samples(5000, 8)).Bytes();
              bytes.insert(bytes.end(), list.begin() + 12, list.end());
              WriteBytes(f.File("a.wav"), bytes);
            }
          }),
      Fault("ReadErrorPartWay", {JoinMessage::kInputDataBroken}, kInputs).FailReadsFrom(2),
      Fault("ReadErrorPartWayWhileReplacing", {JoinMessage::kInputDataBroken}, kInputsAndOut)
          .Before([](FaultFolder& f) { f.WriteOldOutput(); })
          .FailReadsFrom(2),
      // The disk fills exactly at a block's end: the next write takes nothing at all.
      Fault("FullDiskAtABlockBoundary", {JoinMessage::kDataWriteFailed}, kInputs)
          .DiskLimit(kHeader + kBlock),
      Fault("FullDiskAtTheFinalSizeRewrite", {JoinMessage::kDataWriteFailed}, kInputs)
          .Before(GrowSecondInput)
          .During(FillTheDiskAfterTheLastBlock)
          .DiskLimit(kHeader + kBothInputs + 1000),
      Fault("FullDiskAtTheFinalSizeRewriteWhileReplacing", {JoinMessage::kDataWriteFailed},
            kInputsAndOut)
          .Before([](FaultFolder& f) {
            GrowSecondInput(f);
            f.WriteOldOutput();
          })
          .During(FillTheDiskAfterTheLastBlock)
          .DiskLimit(kHeader + kBothInputs + 1000),
      Fault("ReadOnlyOutputFolder", {JoinMessage::kOutputOpenFailed}, {"a.wav", "b.wav", "sub"})
          .Before([](FaultFolder& f) {
            f.MoveOutputToSubfolder();
            fs::permissions(f.path() / "sub", kReadOnlyFolder);
          })
          .AsOrdinaryUser(),
      Fault("ReadOnlyExistingOutput", {JoinMessage::kOutputOpenFailed}, kInputsAndOut)
          .Before([](FaultFolder& f) {
            f.WriteOldOutput();
            fs::permissions(f.out, kReadOnlyFile);
          })
          .AsOrdinaryUser(),
      Fault("WritableOutputInAReadOnlyFolder", {JoinMessage::kOutputFolderRefuses},
            {"a.wav", "b.wav", "sub", "sub/out.wav"})
          .Before(WritableOutputInAReadOnlyFolder)
          .AsOrdinaryUser(),
      // Nothing is written, so a full disk cannot empty the old file either.
      Fault("WritableOutputInAReadOnlyFolderOnAFullDisk", {JoinMessage::kOutputFolderRefuses},
            {"a.wav", "b.wav", "sub", "sub/out.wav"})
          .Before(WritableOutputInAReadOnlyFolder)
          .AsOrdinaryUser()
          .DiskLimit(2),
      // Another join, or an editor, puts its complete file under the name while this join
      // writes: this join's failure must not delete it, and its success must not replace a
      // file the user never agreed to replace.
      Fault("OutputNameTakenThenThisJoinFails", {JoinMessage::kInputDataBroken}, kInputsAndOut)
          .During(AnotherProgramPutsItsFileUnderTheName)
          .FailReadsFrom(2),
      Fault("OutputNameTakenWhileThisJoinWrites", {JoinMessage::kOutputOpenFailed}, kInputsAndOut)
          .During(AnotherProgramPutsItsFileUnderTheName),
      Fault("ReplacedOutputReplacedAgainThenThisJoinFails", {JoinMessage::kInputDataBroken},
            kInputsAndOut)
          .Before([](FaultFolder& f) { f.WriteOldOutput(); })
          .During(AnotherProgramPutsItsFileUnderTheName)
          .FailReadsFrom(2),
      // A close that fails is a write that failed.
      Fault("OutputCloseFails", {JoinMessage::kDataWriteFailed}, kInputs).FailOutputClose(),
      Fault("OutputCloseFailsWhileReplacing", {JoinMessage::kDataWriteFailed}, kInputsAndOut)
          .Before([](FaultFolder& f) { f.WriteOldOutput(); })
          .FailOutputClose(),
  };
}

}  // namespace vorlandix::testing
