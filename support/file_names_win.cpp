// File identity is the volume serial number and the file index that the file system keeps for
// every open handle. A replacement goes through ReplaceFileA, which keeps the replaced file's
// attributes, security and creation time; a new name through MoveFileExA, which refuses a name
// that exists.
#include <windows.h>

#include <io.h>

#include "support/file_names.h"

namespace vorlandix {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr size_t kMaxPathBytes = MAX_PATH - 1;  // the ANSI functions' limit, terminator apart

FileIdentity IdentityOf(const BY_HANDLE_FILE_INFORMATION& info) {
  return {info.dwVolumeSerialNumber,
          (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

// No access rights are needed to read what the file system knows of a file, and folders open
// only with backup semantics; sharing everything keeps the look from disturbing other openers.
HANDLE OpenToLookAt(const char* path) {
  return CreateFileA(path, 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                     nullptr);
}

}  // namespace

bool GetFileIdentity(const char* path, FileIdentity* identity) {
  HANDLE file = OpenToLookAt(path);
  if (file == INVALID_HANDLE_VALUE) {
    return false;
  }
  BY_HANDLE_FILE_INFORMATION info;
  BOOL known = GetFileInformationByHandle(file, &info);
  CloseHandle(file);
  if (!known) {
    return false;
  }
  *identity = IdentityOf(info);
  return true;
}

bool GetOpenFileIdentity(int fd, FileIdentity* identity) {
  auto file = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  BY_HANDLE_FILE_INFORMATION info;
  if (file == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(file, &info)) {
    return false;
  }
  *identity = IdentityOf(info);
  return true;
}

// Devices ("NUL", "COM1") open as character files and pipes as pipes: only disk files count.
NameFacts LookUpName(const std::string& path) {
  NameFacts facts;
  facts.file = path;
  HANDLE file = OpenToLookAt(path.c_str());
  if (file == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    bool none = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    facts.kind = none ? NameKind::kNone : NameKind::kOther;
    return facts;
  }
  BY_HANDLE_FILE_INFORMATION info;
  bool disk = GetFileType(file) == FILE_TYPE_DISK;
  bool known = disk && GetFileInformationByHandle(file, &info);
  CloseHandle(file);
  if (!known || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    facts.kind = NameKind::kOther;
    return facts;
  }
  facts.kind = NameKind::kFile;
  facts.links = info.nNumberOfLinks;
  return facts;
}

// ReplaceFileA carries the attributes and security over when it replaces the file.
bool TakeOnAttributes(int, const std::string&) {
  return true;
}

// A file that another program holds open without sharing its deletion cannot be replaced.
// That is found first: Wine's ReplaceFileA leaves a file of its own behind in the folder when
// it meets such a file.
int FileReplace(const char* from, const char* to) {
  HANDLE replaced = CreateFileA(to, DELETE, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
  if (replaced == INVALID_HANDLE_VALUE) {
    return 0;
  }
  CloseHandle(replaced);
  return ReplaceFileA(to, from, nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) ? 1 : 0;
}

int FileRenameNew(const char* from, const char* to) {
  return MoveFileExA(from, to, 0) ? 1 : 0;
}

std::string SiblingPath(const std::string& path, const std::string& name) {
  // Either slash separates, and a drive prefix ("C:name") ends a folder part as well.
  size_t end = path.find_last_of("/\\:");
  return (end == std::string::npos ? std::string() : path.substr(0, end + 1)) + name;
}

// The limit binds the full path, so a relative name counts the current folder as well.
size_t MaxNameBytesBeside(const std::string& path) {
  char full[MAX_PATH * 2];
  DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
  if (length == 0 || length >= sizeof full) {
    return 0;
  }
  size_t folder = SiblingPath(std::string(full, length), "").size();
  return folder < kMaxPathBytes ? kMaxPathBytes - folder : 0;
}

}  // namespace vorlandix
