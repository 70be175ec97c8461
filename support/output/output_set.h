#pragma once
// Several outputs that appear together or not at all: each is written into a new file in the
// folder of its name (an OutputFile, without a name of its own where the system allows), and
// only once every one of them is complete and flushed are the names given, one after the other.
// An old file that a part replaces is kept under a temporary name of its own until every name
// is given; where one name cannot be given, the names given so far are taken back and the old
// files return under their names. A failure, or an interruption at any moment (see
// pending_file.h), leaves none of the new names, the old files as they were and no temporary
// file. A kill that no handler sees (kill -9, a power cut) before the names are given leaves
// none of the new names either; during the naming it can leave some parts named, with every old
// file under its own name or a "~vorlandix-" one.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "support/files/file_names.h"
#include "support/output/output_file.h"

namespace vorlandix {

struct SetCommit {
  CommitResult result;
  size_t part;  // the part that failed: its file could not be completed, or its name given
  // Why, in the system's error (see OutputFile::completeError and createError).
  WriteError cause{};
};

class OutputSet {
 public:
  // The set's own outputs for these names, which differ from each other (each looks at what
  // its name leads to now, see OutputFile).
  explicit OutputSet(const std::vector<std::string>& targets);
  // Outputs made elsewhere (an output run's files), which outlive the set.
  explicit OutputSet(std::vector<OutputFile*> parts) : parts_(std::move(parts)) {}
  ~OutputSet();  // abandons a set that was not committed
  OutputSet(const OutputSet&) = delete;
  OutputSet& operator=(const OutputSet&) = delete;

  size_t size() const { return parts_.size(); }
  // Part i's output: its name's kind, its Create, its descriptor and write-back. Its Commit and
  // Name are the set's.
  OutputFile& part(size_t i) { return *parts_[i]; }

  // Completes every part, then names them (NameAll); on any failure the end is as after
  // Abandon. Called once, after the last byte of every part was written.
  SetCommit Commit();
  // Gives every name, each part completed (OutputFile::Complete); on a failure the end is as
  // after Abandon. Called once.
  SetCommit NameAll();
  // Deletes every new file; names already given are taken back and old files put back.
  void Abandon();

 private:
  struct Naming {
    std::string target;
    bool replaces = false;
    int slot = -1;      // a new name's, kept for it before it is given
    std::string held;   // where the replaced file waits; empty while it has not moved
    int heldSlot = -1;  // the held file's
    FileIdentity identity{};
    bool named = false;
  };

  bool Name(Naming& naming, OutputFile& part, WriteError* cause);
  bool Hold(Naming& naming, WriteError* cause);
  void TakeBack(Naming& naming);
  void Settle();

  std::vector<std::unique_ptr<OutputFile>> owned_;
  std::vector<OutputFile*> parts_;
  std::vector<Naming> namings_;  // filled once every part is complete
};

}  // namespace vorlandix
