#pragma once
// Files by name rather than by contents: whether two names reach the same file, putting one file
// in the place of another, and naming a file beside another. The join uses these to protect its
// inputs and to replace an existing output only once the new one is complete.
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

// Puts the file named `from` in the place of the file named `to`, which may exist, in one step:
// afterwards `to` names the new file and `from` is gone. Both must lie on one volume (the same
// folder is always safe). Returns 1, or 0 when nothing was changed.
int FileReplace(const char* from, const char* to);

// The name `name` in the folder that `path` lies in: everything of path up to and including its
// last separator, then name.
std::string SiblingPath(const std::string& path, const std::string& name);

}  // namespace vorlandix
