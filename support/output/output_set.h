#pragma once
// Several outputs that appear together or not at all: each is written into a new file beside
// its name (an OutputFile), and only once every one of them is complete, flushed and closed are
// the names given, one after the other. An old file that a part replaces is kept under a
// temporary name of its own until every name is given; where one name cannot be given, the
// names given so far are taken back and the old files return under their names. A failure, or
// an interruption at any moment (see pending_file.h), leaves none of the new names, the old
// files as they were and no temporary file; only a kill that no handler sees (or a power cut)
// can leave temporaries, under "~vorlandix-" names, with every old file under its own name or
// one of those.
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
};

class OutputSet {
 public:
  // Looks at what each name leads to now (see OutputFile); the names differ from each other.
  explicit OutputSet(const std::vector<std::string>& targets);
  ~OutputSet();  // abandons a set that was not committed
  OutputSet(const OutputSet&) = delete;
  OutputSet& operator=(const OutputSet&) = delete;

  size_t size() const { return parts_.size(); }
  // Part i's output: its name's kind, its Create, its descriptor and write-back. Its Commit and
  // Complete are the set's.
  OutputFile& part(size_t i) { return *parts_[i]; }

  // Completes every part, then gives every name; on any failure the end is as after Abandon.
  // Called once, after the last byte of every part was written.
  SetCommit Commit();
  // Deletes every new file; names already given are taken back and old files put back.
  void Abandon();

 private:
  struct Naming {
    std::string temporary;
    std::string target;
    bool replaces = false;
    int slot = -1;      // the new file's, under its temporary name or, once named, under target
    std::string held;   // where the replaced file waits; empty while it has not moved
    int heldSlot = -1;  // the held file's
    FileIdentity identity{};
    bool named = false;
  };

  bool Name(Naming& naming);
  bool Hold(Naming& naming);
  void TakeBack(Naming& naming);
  void Settle();

  std::vector<std::unique_ptr<OutputFile>> parts_;
  std::vector<Naming> namings_;  // filled once every part is complete
};

}  // namespace vorlandix
