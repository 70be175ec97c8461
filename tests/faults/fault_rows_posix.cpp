// Faults that POSIX lets other programs make while the join holds its files open: the output,
// or the folder it is written in, removed under it. A file removed while open lives on unnamed
// until it is closed, so the join can write all of it and still have written nothing the user
// can find.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/files/file_io.h"
#include "tests/faults/fault_rows.h"

namespace vorlandix::testing {
namespace {

namespace fs = std::filesystem;

void RemoveSubfolderAtTheFirstBlock(FaultFolder& f, uint64_t copied) {
  if (copied == kDialogBlockSize) {
    fs::remove_all(f.path() / "sub");
    f.RecordOutput();
  }
}

const std::vector<std::string> kInputs = {"a.wav", "b.wav"};

// Where the file system has files without a name (O_TMPFILE), the join's file has none until
// it is complete, and no other program can remove it; elsewhere it is named from the start.
bool TemporaryFilesHaveNames() {
  int fd = FileCreateUnnamed(fs::temp_directory_path().c_str());
  if (fd == 0) {
    return true;
  }
  FileClose(fd);
  return false;
}

}  // namespace

std::vector<Fault> PlatformFaults() {
  std::vector<Fault> rows = {
      Fault("OutputFolderRemovedDuringTheJoin", {JoinMessage::kOutputOpenFailed}, kInputs)
          .Before([](FaultFolder& f) { f.MoveOutputToSubfolder(); })
          .During(RemoveSubfolderAtTheFirstBlock),
      Fault("OutputFolderRemovedWhileReplacing", {JoinMessage::kOutputOpenFailed}, kInputs)
          .Before([](FaultFolder& f) {
            f.MoveOutputToSubfolder();
            f.WriteOldOutput();
          })
          .During(RemoveSubfolderAtTheFirstBlock),
      // Writing through the link would destroy the input's samples before they are read.
      Fault("OutputIsASymbolicLinkToAnInput", {JoinMessage::kOutputIsAnInput},
            {"a.wav", "b.wav", "out.wav"})
          .Before([](FaultFolder& f) { fs::create_symlink("a.wav", f.out); }),
  };
  if (TemporaryFilesHaveNames()) {
    // The join's own file goes while it is written.
    rows.push_back(Fault("TemporaryRemovedDuringTheJoin", {JoinMessage::kOutputOpenFailed}, kInputs)
                       .During([](FaultFolder& f, uint64_t copied) {
                         if (copied == kDialogBlockSize) {
                           for (const std::string& name : f.Names()) {
                             if (name.rfind("~vorlandix-", 0) == 0) {
                               std::error_code refused;
                               fs::remove(f.File(name), refused);
                             }
                           }
                         }
                       }));
  }
  return rows;
}

}  // namespace vorlandix::testing
