#pragma once
// The join's output: complete or absent, and never the wrong file. Every join writes a new file
// beside the chosen name and gives it that name only once it is complete, closed and sound; a
// replaced file keeps what the user had (its mode, owner, attributes and security, a symbolic
// link that leads to it, its other hard links); every failure deletes only what this join
// created. The dialog and the command line both write through this one piece.
#include <cstdint>
#include <string>

#include "support/file_names.h"

namespace vorlandix {

enum class OutputName {
  kNew,       // nothing has the name yet
  kFile,      // an existing regular file, to be replaced only with the user's consent
  kNotAFile,  // a folder, FIFO, device or broken link: never written
};

enum class CommitResult {
  kDone,         // the name holds the complete join
  kWriteFailed,  // the file could not be completed (a close or a rewrite failed)
  kNameFailed,   // the name could not be given (it was taken, or its folder went away)
};

class OutputFile {
 public:
  // Looks at what the name leads to now; the join asks its questions before Create.
  explicit OutputFile(const std::string& target);
  ~OutputFile();  // abandons an output that was created and not committed
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  OutputName name() const;

  // Opens the file the join writes into: a new file beside the target's file, or, for a file
  // in a folder that admits no new file, that file itself, emptied. For an existing file the
  // user must be able to write it. False when nothing could be opened; nothing changed then.
  bool Create();
  int fd() const { return fd_; }

  // Closes the file and puts it under the target's name; on any failure the end is as after
  // Abandon. Called once, after the last byte was written.
  CommitResult Commit();
  // Closes the file and deletes what this join created.
  void Abandon();

 private:
  enum class Way {
    kNone,           // nothing created yet, or the output has ended
    kRenameNew,      // a new file beside, given the free name at the end
    kRenameOver,     // a new file beside, put in the old file's place at the end
    kCopyInto,       // a new file beside, copied into the old file at the end (hard links,
                     // another owner): the old file keeps its identity
    kRewriteInPlace  // the old file itself, emptied and written (no new file admitted)
  };

  bool CreateBeside();
  bool CloseOutput();
  bool StillOurs() const;
  bool CopyIntoTarget();
  void DeleteWritten();

  NameFacts facts_;  // what the chosen name led to when the join started
  std::string written_;
  FileIdentity writtenIdentity_{};
  bool identityKnown_ = false;
  int fd_ = 0;
  Way way_ = Way::kNone;
};

// The name of a new file beside `target`: "~vorlandix-" and a random token, ".tmp", no longer
// than the longest name that fits beside the target (and never longer than the target's own
// name where the platform's limits leave less). `random` picks the token.
std::string TemporaryNameFor(const std::string& target, uint64_t random);

}  // namespace vorlandix
