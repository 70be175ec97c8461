#include "support/output/output_set.h"

#include <cerrno>
#include <cstdio>

#include "support/output/pending_file.h"

namespace vorlandix {
namespace {

constexpr int kHoldTries = 100;

bool SameFile(const std::string& path, const FileIdentity& identity) {
  FileIdentity now;
  return GetFileIdentity(path.c_str(), &now) && now == identity;
}

}  // namespace

OutputSet::OutputSet(const std::vector<std::string>& targets) {
  for (const std::string& target : targets) {
    owned_.push_back(std::make_unique<OutputFile>(target));
    parts_.push_back(owned_.back().get());
  }
}

OutputSet::~OutputSet() {
  Abandon();
}

// Every part is on the disk before the first name is given: a failure found while naming then
// has only names to undo. The record a new name needs is taken beforehand (with no name yet), so
// that giving the name and recording it take one step that cannot run out of memory.
SetCommit OutputSet::Commit() {
  for (size_t i = 0; i < parts_.size(); ++i) {
    if (!parts_[i]->Complete()) {
      WriteError cause = parts_[i]->completeError();
      Abandon();
      return {CommitResult::kWriteFailed, i, cause};
    }
  }
  return NameAll();
}

SetCommit OutputSet::NameAll() {
  for (OutputFile* part : parts_) {
    Naming naming;
    naming.target = part->targetFile();
    naming.replaces = part->replaces();
    naming.slot = naming.replaces ? -1 : RememberPendingFile("");
    namings_.push_back(naming);
  }
  for (size_t i = 0; i < namings_.size(); ++i) {
    WriteError cause;
    if (!Name(namings_[i], *parts_[i], &cause)) {
      Abandon();
      return {CommitResult::kNameFailed, i, cause};
    }
  }
  Settle();
  return {CommitResult::kDone, 0};
}

// A replacement first keeps the old file under a name of its own, then the part takes the name
// (over the old one); a new name is given only while nothing has it. Each name is one step with
// the record an interruption reads.
bool OutputSet::Name(Naming& naming, OutputFile& part, WriteError* cause) {
  if (naming.replaces && !Hold(naming, cause)) {
    return false;
  }
  PendingStep step;
  naming.named = part.Name() == CommitResult::kDone;
  if (naming.named) {
    GetFileIdentity(naming.target.c_str(), &naming.identity);
    RepointPendingFile(naming.slot, naming.target.c_str());
  } else {
    *cause = part.createError();
  }
  return naming.named;
}

bool OutputSet::Hold(Naming& naming, WriteError* cause) {
  for (int n = 0; n < kHoldTries; ++n) {
    std::string held = FreshTemporaryPathFor(naming.target);
    PendingStep step;
    naming.heldSlot = RememberHeldFile(held.c_str(), naming.target.c_str());
    if (FileKeepAs(naming.target.c_str(), held.c_str()) != 0) {
      naming.held = held;
      return true;
    }
    int error = errno;
    *cause = LastWriteError();
    ForgetPendingFile(naming.heldSlot);
    naming.heldSlot = -1;
    if (error != EEXIST) {
      return false;
    }
  }
  return false;
}

// What an interruption would do for this part, done here: the old file back under its name
// (where both names reach one file the rename does nothing, and the extra name goes), or the
// new name deleted while it still leads to the new file.
void OutputSet::TakeBack(Naming& naming) {
  PendingStep step;
  if (!naming.held.empty()) {
    FileReplace(naming.held.c_str(), naming.target.c_str());
    std::remove(naming.held.c_str());
    ForgetPendingFile(naming.heldSlot);
    naming.heldSlot = -1;
    naming.held.clear();
  } else if (naming.named && SameFile(naming.target, naming.identity)) {
    std::remove(naming.target.c_str());
  }
  ForgetPendingFile(naming.slot);
  naming.slot = -1;
  naming.named = false;
}

// Every name is given: the new files stay, and the old ones go, first in the record (in one
// step, so that an interruption now deletes them rather than putting them back) and then on
// the disk.
void OutputSet::Settle() {
  {
    PendingStep step;
    for (Naming& naming : namings_) {
      ReleaseHeldFile(naming.heldSlot);
      ForgetPendingFile(naming.slot);
      naming.slot = -1;
    }
  }
  for (Naming& naming : namings_) {
    if (!naming.held.empty()) {
      std::remove(naming.held.c_str());
    }
    ForgetPendingFile(naming.heldSlot);
  }
  namings_.clear();
  parts_.clear();
  owned_.clear();
}

void OutputSet::Abandon() {
  for (auto naming = namings_.rbegin(); naming != namings_.rend(); ++naming) {
    TakeBack(*naming);
  }
  namings_.clear();
  for (OutputFile* part : parts_) {
    part->Abandon();
  }
}

}  // namespace vorlandix
