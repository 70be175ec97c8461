// File identity is the volume serial number and the file index that the file system keeps for
// every open handle. The join's open file takes its name as a further hard link
// (FileLinkTemporary) or, on a volume without hard links, is renamed through its handle
// (FileNameOpen); a closed one is renamed with MoveFileExA, written through to the disk before
// it returns; a replacement then carries the old file's attributes and security.
#include <windows.h>
// after windows.h
#include <io.h>
#include <winternl.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "support/files/file_names.h"
#include "support/files/windows/ansi_names.h"
#include "support/files/windows/wine_unix.h"

namespace vorlandix {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr size_t kMaxPathBytes = MAX_PATH - 1;  // the ANSI functions' limit, terminator apart
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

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

// The path with the current drive and folder filled in; the path itself when that fails.
std::string FullPath(const char* path) {
  char full[MAX_PATH * 2];
  DWORD length = GetFullPathNameA(path, sizeof full, full, nullptr);
  return length == 0 || length >= sizeof full ? std::string(path) : std::string(full, length);
}

using QueryInformationFile = NTSTATUS(NTAPI*)(HANDLE, IO_STATUS_BLOCK*, void*, ULONG,
                                              FILE_INFORMATION_CLASS);

// The file index alone, which GetFileInformationByHandle reports beside the volume's serial
// number. Under Wine the serial number costs a round trip to the mount manager (some 25
// requests to the wineserver) and the index none, so a file is told apart by its index first.
bool FileIndexOf(HANDLE file, uint64_t* index) {
  static const auto query = reinterpret_cast<QueryInformationFile>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryInformationFile")));
  IO_STATUS_BLOCK status{};
  FILE_INTERNAL_INFORMATION internal{};
  if (query == nullptr ||
      query(file, &status, &internal, sizeof internal, FileInternalInformation) < 0) {
    return false;
  }
  *index = static_cast<uint64_t>(internal.IndexNumber.QuadPart);
  return true;
}

bool MarkForDeletion(HANDLE file, bool doomed) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = doomed ? TRUE : FALSE;
  return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) !=
         0;
}

// A mark that cannot be cleared keeps the file only where it was never set.
bool Keep(HANDLE file) {
  if (MarkForDeletion(file, false)) {
    return true;
  }
  FILE_STANDARD_INFO standard{};
  return GetFileInformationByHandleEx(file, FileStandardInfo, &standard, sizeof standard) &&
         !standard.DeletePending;
}

// A rename of the open file itself, to a full path (the system turns it into its own form).
bool RenameByHandle(HANDLE file, const char* to, Replace replace) {
  std::wstring full;
  if (!WideName(FullPath(to), &full) || full.empty()) {
    return false;
  }
  size_t bytes = full.size() * sizeof(WCHAR);
  std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + bytes);
  auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  info->ReplaceIfExists = replace == Replace::kYes ? TRUE : FALSE;
  info->RootDirectory = nullptr;
  info->FileNameLength = static_cast<DWORD>(bytes);
  std::memcpy(info->FileName, full.data(), bytes);
  return SetFileInformationByHandle(file, FileRenameInfo, info,
                                    static_cast<DWORD>(buffer.size())) != 0;
}

// FILE_LINK_INFORMATION, which the SDK's user-mode headers leave out, and its class: a further
// name for an open file, given through its handle, which may take the place of a file there.
struct LinkInformation {
  BOOLEAN ReplaceIfExists;
  HANDLE RootDirectory;
  ULONG FileNameLength;
  WCHAR FileName[1];
};
constexpr auto kFileLinkInformation = static_cast<FILE_INFORMATION_CLASS>(11);
constexpr NTSTATUS kNotSupported = static_cast<NTSTATUS>(0xC00000BB);
constexpr NTSTATUS kNotImplemented = static_cast<NTSTATUS>(0xC0000002);
constexpr NTSTATUS kInvalidInfoClass = static_cast<NTSTATUS>(0xC0000003);
constexpr NTSTATUS kInvalidParameter = static_cast<NTSTATUS>(0xC000000D);
constexpr NTSTATUS kAccessDenied = static_cast<NTSTATUS>(0xC0000022);

using SetInformationFile = NTSTATUS(NTAPI*)(HANDLE, IO_STATUS_BLOCK*, void*, ULONG,
                                            FILE_INFORMATION_CLASS);
using StatusToError = ULONG(NTAPI*)(NTSTATUS);

// The Windows error of a failed request, as the Win32 functions would leave it for
// GetLastError, so that a failure says its cause as theirs do.
void SetLastErrorOf(NTSTATUS status) {
  static const auto convert = reinterpret_cast<StatusToError>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("ntdll.dll"), "RtlNtStatusToDosError")));
  SetLastError(convert != nullptr ? convert(status) : ERROR_ACCESS_DENIED);
}

// The system's own form of a full path: \??\C:\... and \??\UNC\server\share\...
std::wstring NtPathOf(const char* path) {
  std::wstring wide;
  if (!WideName(FullPath(path), &wide) || wide.empty()) {
    return std::wstring();
  }
  if (wide.compare(0, 2, L"\\\\") == 0) {
    return L"\\??\\UNC\\" + wide.substr(2);
  }
  return L"\\??\\" + wide;
}

// A further name `to` for the open file, in the place of the file there: one request to the
// file system, which a death of the program cannot split. errno EOPNOTSUPP where the system
// has no such request or the volume refuses it.
bool LinkByHandleOver(HANDLE file, const char* to) {
  static const auto set = reinterpret_cast<SetInformationFile>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtSetInformationFile")));
  std::wstring name = NtPathOf(to);
  if (set == nullptr || name.empty()) {
    errno = set == nullptr ? EOPNOTSUPP : ENOENT;
    return false;
  }
  size_t bytes = name.size() * sizeof(WCHAR);
  std::vector<char> buffer(offsetof(LinkInformation, FileName) + bytes);
  auto* info = reinterpret_cast<LinkInformation*>(buffer.data());
  info->ReplaceIfExists = TRUE;
  info->RootDirectory = nullptr;
  info->FileNameLength = static_cast<ULONG>(bytes);
  std::memcpy(info->FileName, name.data(), bytes);
  IO_STATUS_BLOCK io{};
  NTSTATUS status = set(file, &io, info, static_cast<ULONG>(buffer.size()), kFileLinkInformation);
  if (status >= 0) {
    return true;
  }
  SetLastErrorOf(status);
  bool unsupported = status == kNotSupported || status == kNotImplemented ||
                     status == kInvalidInfoClass || status == kInvalidParameter;
  errno = unsupported ? EOPNOTSUPP : status == kAccessDenied ? EACCES : EIO;
  return false;
}

// Whether `from` still leads to the open file fd: the file is shared for deletion
// (FileCreateTemporary), so another program may have renamed it.
bool StillNamesOpenFile(int fd, const char* from) {
  FileIdentity named;
  FileIdentity open;
  return GetFileIdentity(from, &named) && GetOpenFileIdentity(fd, &open) && named == open;
}

// Whether the open file's volume keeps no access control lists, as far as the system tells.
bool VolumeKeepsNoSecurity(HANDLE file) {
  DWORD flags = 0;
  return GetVolumeInformationByHandleW(file, nullptr, 0, nullptr, nullptr, &flags, nullptr, 0) &&
         (flags & FILE_PERSISTENT_ACLS) == 0;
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

bool IsOpenFile(int fd, const FileIdentity& identity, bool* same) {
  uint64_t index = 0;
  if (FileIndexOf(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), &index) &&
      index != identity.index) {
    *same = false;
    return true;
  }
  FileIdentity open;
  if (!GetOpenFileIdentity(fd, &open)) {
    return false;
  }
  *same = open == identity;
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
  return facts;
}

// The rights to delete and replace are the file's and its folder's access control lists, which
// the rename itself asks: there is no rule of the folder's apart from them.
bool FolderLetsReplace(const std::string&) {
  return true;
}

// What a rename would not carry over: the attributes a user sets (hidden, system, archive,
// not indexed) and the access control list. The file's security is read and written whole, so
// inherited entries stay marked as inherited; it is written through the new file's handle,
// since a file marked for deletion (FileCreateTemporary) opens by name no more, and one that
// goes with its handle only for openers that share its deletion. Under Wine the list
// is only a picture of the Unix mode, and a poor one to write back: the mode itself is carried (see
// support/files/windows/wine_unix.h).
bool TakeOnAttributes(int fd, const std::string& written, const std::string& like) {
  DWORD attributes = GetFileAttributesA(like.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    return false;
  }
  FILE_BASIC_INFO basic{};
  auto file = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (file == INVALID_HANDLE_VALUE ||
      !GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic)) {
    return false;
  }
  DWORD kept = attributes & kKeptAttributes;
  basic.FileAttributes = kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL;  // 0 would change nothing
  if (!SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic)) {
    return false;
  }
  if (RunningUnderWineOnLinux()) {
    return TakeOnUnixMode(like.c_str(), written.c_str());
  }
  if (VolumeKeepsNoSecurity(file)) {
    return true;  // FAT and the like: nothing more to carry over
  }
  DWORD needed = 0;
  GetFileSecurityA(like.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &needed);
  if (needed == 0) {
    return false;
  }
  std::vector<char> security(needed);
  return GetFileSecurityA(like.c_str(), DACL_SECURITY_INFORMATION, security.data(), needed,
                          &needed) &&
         SetKernelObjectSecurity(file, DACL_SECURITY_INFORMATION, security.data());
}

// A rename that replaces: one step on the volume. (ReplaceFileA would carry the attributes and
// security itself, but Wine's removes the old file before it moves the new one in, and leaves
// a file of its own in the folder when it fails.) A file that another program holds open
// without sharing its deletion is not replaced.
int FileReplace(const char* from, const char* to) {
  return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ? 1 : 0;
}

bool FileStillNamed(int, const char*) {
  return true;
}

// A file marked for deletion after its creation (FileCreateTemporary, on a volume without hard
// links) is renamed through its handle, which needs no open by name (a marked file opens by
// name no more on Windows) and names the very file the join wrote. A new name is given while
// the mark still holds: a death before the mark is cleared deletes the file under that name,
// which is then free again, so that no moment leaves a file behind (Wine renames a marked file
// and keeps the mark, as measured; where the system refuses, the mark is cleared first). A
// replacement clears the mark first, since a death after the rename must not delete the file
// that took the old one's place; only a death between those two calls leaves the file under
// its temporary name. The flush after the rename writes the new name to the disk.
int FileNameOpen(int fd, const char*, const char* to, Replace replace) {
  auto file = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (file == INVALID_HANDLE_VALUE) {
    return 0;
  }
  bool named = false;
  if (replace == Replace::kNo) {
    if (RenameByHandle(file, to, replace)) {
      named = Keep(file);
    } else if (GetLastError() == ERROR_ALREADY_EXISTS || GetLastError() == ERROR_FILE_EXISTS) {
      return 0;
    }
  }
  if (!named) {
    named = Keep(file) && RenameByHandle(file, to, replace);
  }
  if (named) {
    FlushFileBuffers(file);  // the name is given; a disk that cannot take it reports no more
  }
  return named ? 1 : 0;
}

// The name is looked at first, so that only the file the join wrote is linked (a rename in the
// moment between the look and the link remains possible, as natively). CreateHardLinkA never
// replaces a name.
int FileLinkTemporary(int fd, const char* from, const char* to) {
  if (!StillNamesOpenFile(fd, from)) {
    errno = ENOENT;
    return 0;
  }
  if (CreateHardLinkA(to, from, nullptr)) {
    return 1;
  }
  DWORD error = GetLastError();
  errno = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? EEXIST : EACCES;
  return 0;
}

// The link is made through the handle, so it is the very file the join wrote, whatever its
// temporary name leads to meanwhile. Measured under Wine 8.0: the wineserver removes the old
// name and links the new file under it in one request (so the name is never empty to a program
// that dies), and the name the file was created under still goes when its handle closes.
int FileLinkTemporaryOver(int fd, const char* to) {
  auto file = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (file == INVALID_HANDLE_VALUE) {
    errno = EBADF;
    return 0;
  }
  return LinkByHandleOver(file, to) ? 1 : 0;
}

// Every file has a name here (FileCreateUnnamed creates none).
int FileNameUnnamed(int, const char*) {
  errno = EOPNOTSUPP;
  return 0;
}

int FileLinkUnnamed(int, const char*) {
  errno = EOPNOTSUPP;
  return 0;
}

// Only a file is kept aside: a folder that took the name meanwhile stays where it is.
int FileKeepAs(const char* existing, const char* kept) {
  DWORD attributes = GetFileAttributesA(existing);
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return 0;
  }
  return MoveFileExA(existing, kept, MOVEFILE_WRITE_THROUGH) ? 1 : 0;
}

std::string SiblingPath(const std::string& path, const std::string& name) {
  // Either slash separates, and a drive prefix ("C:name") ends a folder part as well.
  size_t end = path.find_last_of("/\\:");
  return (end == std::string::npos ? std::string() : path.substr(0, end + 1)) + name;
}

size_t SystemPathLimit() {
  return kMaxPathBytes;
}

// The limit binds the full path, so a relative name counts the current folder as well.
size_t MaxNameBytesBeside(const std::string& path) {
  size_t folder = SiblingPath(FullPath(path.c_str()), "").size();
  return folder < kMaxPathBytes ? kMaxPathBytes - folder : 0;
}

}  // namespace vorlandix
