#pragma once
// The join's output: complete or absent, and never the wrong file. Every join writes a new file
// in the folder of the chosen name and gives it that name only once it is complete and flushed
// to the disk; a replacement is that file renamed over the old one, never a write into the
// user's file. A replaced file keeps what the user had (its mode, its owner where the system
// permits, attributes and security, a symbolic link that leads to it); its other hard links
// keep the old contents. Every failure deletes that new file and nothing else, and so does the
// end of the process, however it comes: natively the new file has no name until it is complete
// (where the file system has such files), on Windows the system deletes it when its handle
// closes until then (see FileCreateTemporary in support/files/file_io.h), and elsewhere an
// interruption deletes it (see support/pending_file.h). The dialog and the command
// line both write through this one piece.
#include <cstdint>
#include <string>

#include "support/files/file_names.h"
#include "support/io/write_error.h"

namespace vorlandix {

enum class OutputName {
  kNew,       // nothing has the name yet
  kFile,      // an existing regular file, to be replaced only with the user's consent
  kNotAFile,  // a folder, FIFO, device or broken link: never written
};

enum class CreateResult {
  kCreated,
  kFailed,         // nothing could be created; nothing changed
  kFolderRefuses,  // the existing file's folder admits no new file, so it cannot be replaced
                   // whole; nothing changed
  kOwnersOnly      // the existing file's folder lets only its owner replace it (see
                   // FolderLetsReplace); nothing changed
};

enum class CommitResult {
  kDone,         // the name holds the complete join
  kWriteFailed,  // the file could not be completed (its flush failed)
  kNameFailed,   // the name could not be given (it was taken, or its folder went away)
};

class OutputFile {
 public:
  // Looks at what the name leads to now; the join asks its questions before Create.
  explicit OutputFile(const std::string& target);
  ~OutputFile();  // abandons an output that was created and not committed
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // What the name led to when the output was made.
  OutputName nameKind() const;

  // Creates the file the join writes into: a new file in the folder of the target's file. For an
  // existing file the user must be able to write it, and the new file takes on what the old
  // one keeps. Nothing is written before this succeeds.
  CreateResult Create();
  int fd() const { return fd_; }

  // Called after each block the join copied, with how far the file's bytes now reach (the writer
  // knows; asking the descriptor would cost a call per block): starts the write-back of what was
  // written since the last call, in steps, so that the flush at the end has little left to do.
  void AfterBlock(uint64_t writtenUpTo);

  // Flushes the file to the disk, puts it under the target's name, flushes the name too, and
  // closes it; on any failure the end is as after Abandon. Called once, after the last byte
  // was written.
  CommitResult Commit();
  // Commit in two halves, for a caller that makes several outputs and names none before all are
  // complete. Complete flushes the file to the disk and keeps it open (a file without a name
  // lives only while it is open); false, after the end of Abandon, when the flush failed. Name
  // then gives the completed file its name and closes it (kDone or kNameFailed; on a failure
  // nothing is left of the file). Abandon still deletes a file that was completed.
  bool Complete();
  CommitResult Name();
  // Why the file could not be completed, after Complete (or Commit) failed.
  const WriteError& completeError() const { return completeError_; }
  // Why nothing could be created, after Create returned kFailed, or why the name could not be
  // given, after Name (or Commit) returned kNameFailed: the error of the system's call that
  // failed; no error number where none did (the name leads to a FIFO, the new file's name was
  // taken from it).
  const WriteError& createError() const { return createError_; }
  // Closes the new file and deletes it.
  void Abandon();

  // The name of the file it is to replace or take (the target reached through any symbolic
  // links), and whether it replaces one.
  const std::string& targetFile() const { return facts_.file; }
  bool replaces() const { return way_ == Way::kRenameOver; }

 private:
  enum class Way {
    kNone,        // nothing created yet, or the output has ended
    kRenameNew,   // given the free name at the end
    kRenameOver,  // renamed over the old file at the end
  };

  bool CreateBeside();
  bool CreateNamed();
  bool GiveName();
  bool Link(const std::string& name);
  bool LinkAndReplace();
  bool CloseOutput();
  bool StillOurs() const;
  void DeleteWritten();

  NameFacts facts_;      // what the chosen name led to when the join started
  std::string written_;  // the new file's name; empty while it has none
  FileIdentity writtenIdentity_{};
  bool identityKnown_ = false;
  bool linked_ = false;  // written_ goes with the handle; the file takes its name as a link
  int fd_ = 0;
  int pendingSlot_ = -1;        // where an interruption finds the file to delete
  uint64_t writeBackFrom_ = 0;  // where the write-back not yet started begins
  WriteError completeError_{};
  WriteError createError_{};
  Way way_ = Way::kNone;
};

// The name of a new file beside `target` until it takes the target's own name: "~vorlandix-"
// and a random token, ".tmp", no longer
// than the longest name that fits beside the target (and never longer than the target's own
// name where the platform's limits leave less), and never the target's own name. `random` picks
// the token.
std::string TemporaryNameFor(const std::string& target, uint64_t random);
// A path beside `target` under such a name, with a token of its own.
std::string FreshTemporaryPathFor(const std::string& target);

}  // namespace vorlandix
