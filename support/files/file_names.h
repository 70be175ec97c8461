#pragma once
// Files by name rather than by contents: whether two names reach the same file, what a name
// leads to, giving a finished file its name, and naming a file beside another. The join's
// output file uses these to put a complete file in place in one step and to keep what the user
// had; the join uses the identities to protect its inputs.
#include <cstddef>
#include <cstdint>
#include <string>

namespace vorlandix {

// What tells a file apart from every other file of the machine, whatever name reaches it: two
// spellings, a hard link or a symbolic link to it all give the same identity.
struct FileIdentity {
  uint64_t volume;
  uint64_t index;
};

inline bool operator==(const FileIdentity& a, const FileIdentity& b) {
  return a.volume == b.volume && a.index == b.index;
}

// Fills *identity for a name that reaches an existing file or folder; false otherwise.
bool GetFileIdentity(const char* path, FileIdentity* identity);
// The same for a descriptor of the file layer.
bool GetOpenFileIdentity(int fd, FileIdentity* identity);
// Whether the file open as descriptor fd is the file of `identity`, in *same; false when the
// descriptor tells nothing. Cheaper than GetOpenFileIdentity where most files differ.
bool IsOpenFile(int fd, const FileIdentity& identity, bool* same);

enum class NameKind {
  kNone,  // nothing has this name (the folder may be missing too)
  kFile,  // a regular file, directly or through symbolic links
  kOther  // a folder, FIFO, device, a symbolic link that leads nowhere, or what cannot be seen
};

struct NameFacts {
  NameKind kind = NameKind::kNone;
  // For kFile: the name of the file itself, reached through any symbolic links, so that
  // replacing it keeps the links; otherwise the name looked up.
  std::string file;
};

// What the name leads to at this moment.
NameFacts LookUpName(const std::string& path);

// Whether the folder of the existing file `file` lets this process replace it by a rename.
// Natively a folder with the sticky bit (as /tmp has) lets only the file's owner, the folder's
// owner or a process that may act as any owner remove or replace a file; a folder that admits
// no new file refuses later, when the new file is created. True where the system has no such
// rule (Windows) and where it cannot be told.
bool FolderLetsReplace(const std::string& file);

// Gives the new file `written` (open as fd) what the existing file `like` carries beside its
// bytes: natively its permission bits and, where the process may give files away, its owner
// (otherwise the user who joins owns the replacement); on Windows its attributes and security.
// False when the new file cannot take on what it must keep.
bool TakeOnAttributes(int fd, const std::string& written, const std::string& like);

// Puts the flushed file `from` in the place of the existing file `to` in one step: a look at
// `to` at any moment finds the old file or the new one, and once this returns the new name
// reaches the disk as well. Both lie in one folder. Returns 1, or 0 when nothing was changed.
int FileReplace(const char* from, const char* to);

enum class Replace : int { kNo = 0, kYes = 1 };

// Whether `path` still leads to the open file fd that was created under it: natively any
// program may rename or remove an open file; on Windows no program can while the file layer's
// handle is open (it never shares deletion), so the name holds (under Wine a Linux program
// still could, as it could change any file of the user's). A temporary that takes its name as
// a link is shared for deletion, and FileLinkTemporary looks at its name itself.
bool FileStillNamed(int fd, const char* path);

// Gives the open, flushed file fd, created as `from` by FileCreateTemporary with
// TemporaryNaming::kRename (file_io.h), the name `to` in the same folder: in the place of the file
// there with Replace::kYes, as FileReplace does, otherwise only while nothing has that name (a file
// that appeared under it meanwhile stays as it is). Once it has the name the file stays (on Windows
// its mark for deletion is cleared) and the name reaches the disk. Returns 1, or 0 when nothing was
// changed.
int FileNameOpen(int fd, const char* from, const char* to, Replace replace);

// Gives the open, flushed file fd, created as `from` by FileCreateTemporary with
// TemporaryNaming::kLink (file_io.h), the further name `to` in the same folder, only while
// nothing has that name (errno EEXIST otherwise); `from` goes when fd closes. No flush: a new
// name is then flushed with FileFlush (file_sync.h), one beside an existing file moved over it
// by FileReplace. Returns 1, or 0 when nothing was changed (errno EOPNOTSUPP natively, where no
// temporary is made so).
int FileLinkTemporary(int fd, const char* from, const char* to);

// Gives the flushed file without a name that fd holds (FileCreateUnnamed, file_io.h) the name
// `to` in its own folder, only while nothing has that name (errno EEXIST otherwise), and flushes
// the folder so that the name reaches the disk. Returns 1, or 0 when nothing was changed.
int FileNameUnnamed(int fd, const char* to);
// The same without the folder's flush, for a name that FileReplace then moves over the target.
int FileLinkUnnamed(int fd, const char* to);

// Keeps the closed file `existing` under the free name `kept` beside it as well, so that a new
// file can then be renamed over `existing` while the old one waits under `kept`: natively a
// second hard link, and `existing` leads to the old file until the new one replaces it; where
// the file system has no hard links, and on Windows, the file is moved to `kept`. Returns 1, or
// 0 when nothing was changed.
int FileKeepAs(const char* existing, const char* kept);

// The name `name` in the folder that `path` lies in: everything of path up to and including its
// last separator, then name.
std::string SiblingPath(const std::string& path, const std::string& name);

// The length of the name part of path (what SiblingPath replaces).
size_t NameBytes(const std::string& path);

// The longest path the system's file functions take, terminator apart: natively the system's
// own limit (PATH_MAX less one), on Windows that of the ANSI functions the program calls
// (MAX_PATH less one).
size_t SystemPathLimit();

// The longest name that a file beside `path` may have under this platform's limits on names
// and paths; 0 when the folder's path alone reaches the limit.
size_t MaxNameBytesBeside(const std::string& path);

}  // namespace vorlandix
