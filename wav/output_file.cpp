#include "wav/output_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <random>

#include "support/file_io.h"
#include "support/file_space.h"
#include "wav/block_copier.h"

namespace vorlandix {
namespace {

constexpr int kNameExists = 17;  // errno after an exclusive create met a name
constexpr int kCreateTries = 100;
constexpr int32_t kCopyIntoBlock = 1 << 20;
constexpr char kPrefix[] = "~vorlandix-";
constexpr char kSuffix[] = ".tmp";
constexpr size_t kTokenChars = 10;  // 36^10: about 52 bits
constexpr char kTokenAlphabet[] = "0123456789abcdefghijklmnopqrstuvwxyz";

uint64_t Mix(uint64_t x) {
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// Different in every process (the system's randomness and the clock) and for every name asked
// for in one process (the counter); the exclusive create makes a rare clash harmless.
uint64_t NextRandom() {
  static std::atomic<uint64_t> counter{0};
  static const uint64_t seed = [] {
    uint64_t value =
        static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    try {
      std::random_device device;
      value ^= (static_cast<uint64_t>(device()) << 32) | device();
    } catch (...) {
      // Without a source of randomness the clock and the counter still tell joins apart.
    }
    return value;
  }();
  return Mix(seed + 0x9E3779B97F4A7C15ull * counter.fetch_add(1));
}

std::string Token(uint64_t random, size_t chars) {
  std::string token;
  for (size_t i = 0; i < chars; ++i) {
    token += kTokenAlphabet[random % 36];
    random = random / 36 == 0 ? Mix(random + i) : random / 36;
  }
  return token;
}

bool FolderAdmitsNoNewFile(int error) {
  return error == EACCES || error == EPERM;
}

}  // namespace

// "~vorlandix-" names the program for a user who finds a file a crash left behind, and ".tmp"
// tells that it is temporary; neither is hidden, and no scan for "*.wav" lists one. Where the
// folder's path leaves less room the name shortens, down to the target's own length, which
// fits wherever the target fits.
std::string TemporaryNameFor(const std::string& target, uint64_t random) {
  size_t room = std::max(NameBytes(target), MaxNameBytesBeside(target));
  size_t full = sizeof kPrefix - 1 + kTokenChars + sizeof kSuffix - 1;
  if (room >= full) {
    return kPrefix + Token(random, kTokenChars) + kSuffix;
  }
  if (room > sizeof kSuffix) {
    return "~" + Token(random, room - sizeof kSuffix) + kSuffix;
  }
  return room >= 2 ? "~" + Token(random, room - 1) : Token(random, 1);
}

OutputFile::OutputFile(const std::string& target) : facts_(LookUpName(target)) {}

OutputFile::~OutputFile() {
  Abandon();
}

OutputName OutputFile::name() const {
  switch (facts_.kind) {
    case NameKind::kNone:
      return OutputName::kNew;
    case NameKind::kFile:
      return OutputName::kFile;
    default:
      return OutputName::kNotAFile;
  }
}

// A file with other hard links, or one whose owner a new file cannot take on, keeps its
// identity only when the join is copied into it; any other file is replaced by the rename.
bool OutputFile::Create() {
  if (facts_.kind == NameKind::kNone) {
    if (!CreateBeside()) {
      return false;
    }
    way_ = Way::kRenameNew;
    return true;
  }
  if (facts_.kind != NameKind::kFile) {
    return false;
  }
  // The user may replace only a file they could write: a read-only one stays as it is.
  int writable = FileOpen(facts_.file.c_str(), 0);
  if (writable == 0) {
    return false;
  }
  FileClose(writable);
  if (CreateBeside()) {
    bool keepsIdentity = facts_.links <= 1 && TakeOnAttributes(fd_, written_, facts_.file);
    way_ = keepsIdentity ? Way::kRenameOver : Way::kCopyInto;
    return true;
  }
  if (!FolderAdmitsNoNewFile(errno)) {
    return false;
  }
  // What the user asked for can still be done, though not in one step.
  fd_ = FileCreate(facts_.file.c_str(), 0, 1);
  if (fd_ == 0) {
    return false;
  }
  written_ = facts_.file;
  identityKnown_ = GetOpenFileIdentity(fd_, &writtenIdentity_);
  way_ = Way::kRewriteInPlace;
  return true;
}

// Beside the file itself, so that the rename stays within one folder and is a single step.
bool OutputFile::CreateBeside() {
  for (int n = 0; n < kCreateTries; ++n) {
    std::string name = SiblingPath(facts_.file, TemporaryNameFor(facts_.file, NextRandom()));
    int fd = FileCreate(name.c_str(), 1, 0);
    if (fd != 0) {
      fd_ = fd;
      written_ = name;
      identityKnown_ = GetOpenFileIdentity(fd_, &writtenIdentity_);
      return true;
    }
    if (errno != kNameExists) {
      return false;
    }
  }
  return false;
}

CommitResult OutputFile::Commit() {
  // A close can be the first report of a failed write.
  if (!CloseOutput()) {
    DeleteWritten();
    return CommitResult::kWriteFailed;
  }
  if (way_ == Way::kRewriteInPlace) {
    way_ = Way::kNone;
    return CommitResult::kDone;
  }
  // Another program may have removed or replaced the file while it was written (POSIX lets an
  // open file go): whatever the name holds now is not this join's to name or delete.
  if (!StillOurs()) {
    way_ = Way::kNone;
    return CommitResult::kNameFailed;
  }
  bool done = false;
  CommitResult failure = CommitResult::kNameFailed;
  switch (way_) {
    case Way::kRenameNew:
      done = FileRenameNew(written_.c_str(), facts_.file.c_str()) != 0;
      break;
    case Way::kRenameOver:
      done = FileReplace(written_.c_str(), facts_.file.c_str()) != 0;
      break;
    default:
      done = CopyIntoTarget();
      failure = CommitResult::kWriteFailed;
      if (done) {
        DeleteWritten();  // its contents now live in the user's file
      }
      break;
  }
  if (!done) {
    DeleteWritten();
    return failure;
  }
  way_ = Way::kNone;
  return CommitResult::kDone;
}

void OutputFile::Abandon() {
  if (fd_ != 0 && way_ == Way::kRewriteInPlace) {
    FileSetLength(fd_, 0);  // nothing of a partial join stays, even where nothing can be deleted
  }
  CloseOutput();
  DeleteWritten();
}

bool OutputFile::CloseOutput() {
  if (fd_ == 0) {
    return true;
  }
  int closed = FileClose(fd_);
  fd_ = 0;
  return closed != 0;
}

// Where the system could not tell the new file's identity, the name created exclusively is
// taken at its word.
bool OutputFile::StillOurs() const {
  FileIdentity now;
  if (!GetFileIdentity(written_.c_str(), &now)) {
    return false;
  }
  return !identityKnown_ || now == writtenIdentity_;
}

// The disk's room is taken first, so that a full disk stops the copy before it touches the old
// contents; a failure after that leaves an empty file rather than a mix of two.
bool OutputFile::CopyIntoTarget() {
  int from = FileOpen(written_.c_str(), 1);
  if (from == 0) {
    return false;
  }
  int to = FileOpen(facts_.file.c_str(), 0);
  uint64_t length = 0;
  if (to == 0 || !FileLength64(from, &length) || FileReserve(to, length) == 0) {
    FileClose(from);
    if (to != 0) {
      FileClose(to);
    }
    return false;
  }
  BufferCopier copier(kCopyIntoBlock);
  uint64_t remaining = length;
  while (remaining > 0) {
    auto limit = static_cast<uint32_t>(std::min<uint64_t>(remaining, kCopyIntoBlock));
    CopyStep step = copier.CopyBlock(from, to, limit);
    if (step.fault != CopyFault::kNone) {
      break;
    }
    remaining -= step.copied;
  }
  FileClose(from);
  bool complete = remaining == 0 && FileSetLength(to, length) != 0;
  if (!complete) {
    FileSetLength(to, 0);
  }
  return FileClose(to) != 0 && complete;
}

// Only the file this join created, and only while its name still leads to it. A file that was
// rewritten in place and cannot be deleted is emptied instead.
void OutputFile::DeleteWritten() {
  if (way_ == Way::kNone) {
    return;
  }
  if (StillOurs() && std::remove(written_.c_str()) != 0 && way_ == Way::kRewriteInPlace) {
    int emptied = FileCreate(written_.c_str(), 0, 1);
    if (emptied != 0) {
      FileClose(emptied);
    }
  }
  way_ = Way::kNone;
}

}  // namespace vorlandix
