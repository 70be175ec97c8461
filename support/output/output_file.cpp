#include "support/output/output_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <random>

#include "support/files/file_io.h"
#include "support/files/file_sync.h"
#include "support/output/pending_file.h"

namespace vorlandix {
namespace {

constexpr int kCreateTries = 100;
constexpr uint64_t kWriteBackStep = 8u << 20;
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

// "~vorlandix-" names the program for a user who finds a file a crash left behind, and ".tmp"
// tells that it is temporary; neither is hidden, and no scan for "*.wav" lists one. Where the
// folder's path leaves less room the name shortens, down to the target's own length, which
// fits wherever the target fits.
std::string NameWithin(size_t room, uint64_t random) {
  size_t full = sizeof kPrefix - 1 + kTokenChars + sizeof kSuffix - 1;
  if (room >= full) {
    return kPrefix + Token(random, kTokenChars) + kSuffix;
  }
  if (room > sizeof kSuffix) {
    return "~" + Token(random, room - sizeof kSuffix) + kSuffix;
  }
  return room >= 2 ? "~" + Token(random, room - 1) : Token(random, 1);
}

}  // namespace

// A name as short as the target's may be the target's own, which is no temporary name; the next
// random value gives the token another first letter, and so another name.
std::string TemporaryNameFor(const std::string& target, uint64_t random) {
  size_t room = std::max(NameBytes(target), MaxNameBytesBeside(target));
  std::string name = NameWithin(room, random);
  bool own = name == target.substr(target.size() - NameBytes(target));
  return own ? NameWithin(room, random + 1) : name;
}

std::string FreshTemporaryPathFor(const std::string& target) {
  return SiblingPath(target, TemporaryNameFor(target, NextRandom()));
}

OutputFile::OutputFile(const std::string& target) : facts_(LookUpName(target)) {}

OutputFile::~OutputFile() {
  Abandon();
}

OutputName OutputFile::nameKind() const {
  switch (facts_.kind) {
    case NameKind::kNone:
      return OutputName::kNew;
    case NameKind::kFile:
      return OutputName::kFile;
    default:
      return OutputName::kNotAFile;
  }
}

// A replacement is a new file in the old one's folder, renamed over it at the end: a folder
// that admits no new file refuses it, since writing into the user's file could leave it
// neither old nor new.
CreateResult OutputFile::Create() {
  if (facts_.kind == NameKind::kNone) {
    if (!CreateBeside()) {
      return CreateResult::kFailed;
    }
    way_ = Way::kRenameNew;
    return CreateResult::kCreated;
  }
  if (facts_.kind != NameKind::kFile) {
    createError_ = NotAFileError(facts_.file.c_str());
    return CreateResult::kFailed;
  }
  // The user may replace only a file they could write: a read-only one stays as it is.
  int writable = FileOpen(facts_.file.c_str(), ReadOnly::kNo);
  if (writable == 0) {
    createError_ = LastWriteError();
    return CreateResult::kFailed;
  }
  FileClose(writable);
  // Found before anything is written: the rename at the end would fail after the whole join.
  if (!FolderLetsReplace(facts_.file)) {
    return CreateResult::kOwnersOnly;
  }
  if (!CreateBeside()) {
    return FolderAdmitsNoNewFile(errno) ? CreateResult::kFolderRefuses : CreateResult::kFailed;
  }
  way_ = Way::kRenameOver;
  if (!TakeOnAttributes(fd_, written_, facts_.file)) {
    createError_ = LastWriteError();
    Abandon();
    return CreateResult::kFailed;
  }
  return CreateResult::kCreated;
}

// In the file's own folder, so that the name is given within one folder and in a single step.
// A file without a name needs no deletion by anyone; a named one is remembered for an
// interruption before it exists, so that no moment leaves a file nobody would delete.
bool OutputFile::CreateBeside() {
  std::string folder = SiblingPath(facts_.file, "");
  int fd = FileCreateUnnamed(folder.empty() ? "." : folder.c_str());
  if (fd == 0) {
    createError_ = LastWriteError();
    return errno == EOPNOTSUPP && CreateNamed();
  }
  fd_ = fd;
  identityKnown_ = GetOpenFileIdentity(fd_, &writtenIdentity_);
  return true;
}

bool OutputFile::CreateNamed() {
  for (int n = 0; n < kCreateTries; ++n) {
    std::string name = FreshTemporaryPathFor(facts_.file);
    pendingSlot_ = RememberPendingFile(name.c_str());
    TemporaryNaming naming = TemporaryNaming::kRename;
    int fd = FileCreateTemporary(name.c_str(), &naming);
    int error = errno;
    createError_ = LastWriteError();
    if (fd != 0) {
      fd_ = fd;
      linked_ = naming == TemporaryNaming::kLink;
      SetPendingDescriptor(pendingSlot_, fd_);
      written_ = name;
      identityKnown_ = GetOpenFileIdentity(fd_, &writtenIdentity_);
      return true;
    }
    ForgetPendingFile(pendingSlot_);
    pendingSlot_ = -1;
    errno = error;
    if (errno != EEXIST) {
      return false;
    }
  }
  return false;
}

void OutputFile::AfterBlock(uint64_t writtenUpTo) {
  if (writtenUpTo >= writeBackFrom_ + kWriteBackStep) {
    FileStartWriteBack(fd_, writeBackFrom_, writtenUpTo);
    writeBackFrom_ = writtenUpTo;
  }
}

// Flushed before it is named, so that the name never leads to blocks a power cut lost; the
// flush can be the first report of a failed write. The file is named while it is open (one
// without a name can only be named through its descriptor; a marked one keeps its mark until
// then), and closed after: the flush has reported every write, so the close has nothing left
// to fail for.
CommitResult OutputFile::Commit() {
  return Complete() ? Name() : CommitResult::kWriteFailed;
}

bool OutputFile::Complete() {
  if (FileFlush(fd_) == 0) {
    completeError_ = LastWriteError();
    Abandon();
    return false;
  }
  return true;
}

CommitResult OutputFile::Name() {
  if (way_ == Way::kNone) {
    return CommitResult::kNameFailed;
  }
  // Another program may have removed or replaced a named file while it was written (POSIX lets
  // an open file go): whatever the name holds now is not ours to name or delete.
  if (!written_.empty() && !FileStillNamed(fd_, written_.c_str())) {
    CloseOutput();
    ForgetPendingFile(pendingSlot_);
    pendingSlot_ = -1;
    way_ = Way::kNone;
    createError_ = {};
    return CommitResult::kNameFailed;
  }
  bool named = GiveName();
  if (!named) {
    createError_ = LastWriteError();
  }
  CloseOutput();
  if (!named) {
    DeleteWritten();
    return CommitResult::kNameFailed;
  }
  ForgetPendingFile(pendingSlot_);
  pendingSlot_ = -1;
  way_ = Way::kNone;
  return CommitResult::kDone;
}

// A file without a name, and a temporary whose own name goes with its handle, take the final
// name as a further link; any other temporary is renamed.
bool OutputFile::GiveName() {
  if (!written_.empty() && !linked_) {
    Replace replace = way_ == Way::kRenameOver ? Replace::kYes : Replace::kNo;
    return FileNameOpen(fd_, written_.c_str(), facts_.file.c_str(), replace) != 0;
  }
  if (way_ == Way::kRenameOver) {
    return LinkAndReplace();
  }
  if (written_.empty()) {
    return FileNameUnnamed(fd_, facts_.file.c_str()) != 0;
  }
  if (FileLinkTemporary(fd_, written_.c_str(), facts_.file.c_str()) == 0) {
    return false;
  }
  FileFlush(fd_);  // the name is given; a disk that cannot take it reports no more
  return true;
}

// A further link of the open file: through its descriptor for a file without a name, by its
// temporary name otherwise.
bool OutputFile::Link(const std::string& name) {
  return written_.empty() ? FileLinkUnnamed(fd_, name.c_str()) != 0
                          : FileLinkTemporary(fd_, written_.c_str(), name.c_str()) != 0;
}

// A new name is given only while it is free; a replacement is the rename over the old file,
// which only a named file can take part in, and whose name must not go with the handle: the file
// is first linked under a name of its own beside the target, remembered for an interruption,
// then renamed. A name that appears meanwhile stays, and another is tried. Once linked, the
// file's temporary name (if it has one) is left to the close, which removes it however the
// process ends; only the moment between the link and the rename leaves a file behind.
bool OutputFile::LinkAndReplace() {
  for (int n = 0; n < kCreateTries; ++n) {
    std::string name = FreshTemporaryPathFor(facts_.file);
    int slot = RememberPendingFile(name.c_str());
    if (Link(name)) {
      ForgetPendingFile(pendingSlot_);
      pendingSlot_ = slot;
      written_ = name;
      return FileReplace(written_.c_str(), facts_.file.c_str()) != 0;
    }
    int error = errno;
    ForgetPendingFile(slot);
    if (error != EEXIST) {
      return false;
    }
  }
  return false;
}

void OutputFile::Abandon() {
  CloseOutput();
  DeleteWritten();
}

bool OutputFile::CloseOutput() {
  if (fd_ == 0) {
    return true;
  }
  SetPendingDescriptor(pendingSlot_, 0);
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

// The new file this output created, and only while its name still leads to it: whatever else
// the name holds by then is not ours to delete. A file without a name went when it closed.
void OutputFile::DeleteWritten() {
  if (way_ == Way::kNone) {
    return;
  }
  if (!written_.empty() && StillOurs()) {
    std::remove(written_.c_str());
  }
  ForgetPendingFile(pendingSlot_);
  pendingSlot_ = -1;
  way_ = Way::kNone;
}

}  // namespace vorlandix
