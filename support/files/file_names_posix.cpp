// File identity is the device and inode pair; rename replaces atomically within one file
// system. A new file takes its mode from the umask and its owner from the process, so a
// replacement is given the old file's explicitly. A rename reaches the disk with its folder:
// the folder is flushed once the name is given.
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <linux/capability.h>
#include <sys/syscall.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "support/files/descriptor_path_posix.h"
#include "support/files/file_names.h"

namespace vorlandix {
namespace {

constexpr long kCommonNameMax = 255;  // when the file system does not say

FileIdentity IdentityOf(const struct stat& status) {
  return {static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
}

// The name of the file a symbolic link finally leads to; empty when it leads nowhere.
std::string FollowLinks(const std::string& path) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) {
    return {};
  }
  std::string file = resolved;
  std::free(resolved);
  return file;
}

std::string FolderOf(const std::string& path) {
  std::string folder = SiblingPath(path, "");
  return folder.empty() ? std::string(".") : folder;
}

// The name is given once rename or link returns; flushing the folder makes it survive a system
// crash as well. A folder that cannot be flushed (some network file systems refuse) still holds
// the name, so the outcome stays what the rename made it.
void FlushFolderOf(const std::string& path) {
  int folder = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
}

// Whether the process may act as the owner of any file (CAP_FOWNER), which a sticky folder
// lets replace every file in it; elsewhere than Linux, whether it is root.
bool MayActAsAnyOwner() {
#if defined(__linux__)
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct sets[_LINUX_CAPABILITY_U32S_3] = {};
  if (syscall(SYS_capget, &header, sets) == 0) {
    return (sets[CAP_FOWNER / 32].effective & (1u << (CAP_FOWNER % 32))) != 0;
  }
#endif
  return geteuid() == 0;
}

}  // namespace

bool GetFileIdentity(const char* path, FileIdentity* identity) {
  struct stat status;
  if (stat(path, &status) != 0) {
    return false;
  }
  *identity = IdentityOf(status);
  return true;
}

bool GetOpenFileIdentity(int fd, FileIdentity* identity) {
  struct stat status;
  if (fstat(fd, &status) != 0) {
    return false;
  }
  *identity = IdentityOf(status);
  return true;
}

bool IsOpenFile(int fd, const FileIdentity& identity, bool* same) {
  FileIdentity open;
  if (!GetOpenFileIdentity(fd, &open)) {
    return false;
  }
  *same = open == identity;
  return true;
}

NameFacts LookUpName(const std::string& path) {
  NameFacts facts;
  facts.file = path;
  struct stat status;
  if (lstat(path.c_str(), &status) != 0) {
    facts.kind = errno == ENOENT || errno == ENOTDIR ? NameKind::kNone : NameKind::kOther;
    return facts;
  }
  if (S_ISLNK(status.st_mode)) {
    facts.file = FollowLinks(path);
    if (facts.file.empty() || stat(facts.file.c_str(), &status) != 0) {
      facts.kind = NameKind::kOther;
      facts.file = path;
      return facts;
    }
  }
  facts.kind = S_ISREG(status.st_mode) ? NameKind::kFile : NameKind::kOther;
  return facts;
}

bool FolderLetsReplace(const std::string& file) {
  struct stat folder;
  struct stat status;
  if (stat(FolderOf(file).c_str(), &folder) != 0 || stat(file.c_str(), &status) != 0 ||
      (folder.st_mode & S_ISVTX) == 0) {
    return true;
  }
  uid_t user = geteuid();
  return user == status.st_uid || user == folder.st_uid || MayActAsAnyOwner();
}

// The owner first: changing it clears the set-user and set-group bits that the mode restores.
// Only a process that may give files away can give the file another user's ownership; without
// that right the file keeps at least the old group where the user belongs to it, and the
// replacement belongs to the user who joined, with the old permission bits but never with a
// set-user or set-group bit meant for another owner.
bool TakeOnAttributes(int fd, const std::string&, const std::string& like) {
  struct stat old;
  struct stat fresh;
  if (stat(like.c_str(), &old) != 0 || fstat(fd, &fresh) != 0) {
    return false;
  }
  mode_t mode = old.st_mode & 07777;
  if (old.st_uid != fresh.st_uid || old.st_gid != fresh.st_gid) {
    if (fchown(fd, old.st_uid, old.st_gid) != 0) {
      bool groupKept =
          old.st_gid == fresh.st_gid || fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
      mode &= groupKept ? ~static_cast<mode_t>(S_ISUID) : ~static_cast<mode_t>(S_ISUID | S_ISGID);
    }
  }
  return fchmod(fd, mode) == 0;
}

int FileReplace(const char* from, const char* to) {
  if (std::rename(from, to) != 0) {
    return 0;
  }
  FlushFolderOf(to);
  return 1;
}

namespace {

// A second hard link is made only where the name is free, so nothing is ever replaced; the
// temporary name then goes. File systems without hard links (FAT, some network shares) get a
// rename behind a look at the name, the best they allow.
int RenameNew(const char* from, const char* to) {
  if (link(from, to) == 0) {
    unlink(from);
    FlushFolderOf(to);
    return 1;
  }
  if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) {
    return 0;
  }
  struct stat status;
  if (lstat(to, &status) == 0 || errno != ENOENT) {
    return 0;
  }
  return FileReplace(from, to);
}

}  // namespace

bool FileStillNamed(int fd, const char* path) {
  FileIdentity named;
  FileIdentity open;
  return GetFileIdentity(path, &named) && GetOpenFileIdentity(fd, &open) && named == open;
}

// An open file takes a name by its names as a closed one does.
int FileNameOpen(int, const char* from, const char* to, Replace replace) {
  return replace == Replace::kYes ? FileReplace(from, to) : RenameNew(from, to);
}

// Every temporary is renamed here (FileCreateTemporary).
int FileLinkTemporary(int, const char*, const char*) {
  errno = EOPNOTSUPP;
  return 0;
}

// Like link, linkat never replaces a name.
int FileLinkUnnamed(int fd, const char* to) {
  return linkat(AT_FDCWD, DescriptorPath(fd).c_str(), AT_FDCWD, to, AT_SYMLINK_FOLLOW) == 0 ? 1 : 0;
}

int FileNameUnnamed(int fd, const char* to) {
  if (FileLinkUnnamed(fd, to) == 0) {
    return 0;
  }
  FlushFolderOf(to);
  return 1;
}

int FileKeepAs(const char* existing, const char* kept) {
  struct stat status;
  if (lstat(existing, &status) != 0 || !S_ISREG(status.st_mode)) {
    return 0;
  }
  if (link(existing, kept) == 0) {
    return 1;
  }
  if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) {
    return 0;
  }
  if (lstat(kept, &status) == 0 || errno != ENOENT) {
    return 0;
  }
  return std::rename(existing, kept) == 0 ? 1 : 0;
}

std::string SiblingPath(const std::string& path, const std::string& name) {
  size_t slash = path.rfind('/');
  return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + name;
}

size_t SystemPathLimit() {
  return PATH_MAX - 1;
}

size_t MaxNameBytesBeside(const std::string& path) {
  long nameMax = pathconf(FolderOf(path).c_str(), _PC_NAME_MAX);
  if (nameMax <= 0) {
    nameMax = kCommonNameMax;
  }
  size_t folder = SiblingPath(path, "").size();
  size_t pathRoom = folder + 1 < PATH_MAX ? PATH_MAX - 1 - folder : 0;
  return std::min(static_cast<size_t>(nameMax), pathRoom);
}

}  // namespace vorlandix
