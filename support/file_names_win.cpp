// File identity is the volume serial number and the file index that the file system keeps for
// every open handle. The C runtime's rename refuses an existing target, so the replacement goes
// through MoveFileExA, which swaps the names in one step on one volume.
#include <windows.h>

#include "support/file_names.h"

namespace vorlandix {

bool GetFileIdentity(const char* path, FileIdentity* identity) {
  // No access rights are needed to read the identity, and folders open only with backup
  // semantics; sharing everything keeps the look from disturbing other openers.
  HANDLE file = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return false;
  }
  BY_HANDLE_FILE_INFORMATION info;
  BOOL known = GetFileInformationByHandle(file, &info);
  CloseHandle(file);
  if (!known) {
    return false;
  }
  identity->volume = info.dwVolumeSerialNumber;
  identity->index = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return true;
}

int FileReplace(const char* from, const char* to) {
  return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING) ? 1 : 0;
}

std::string SiblingPath(const std::string& path, const std::string& name) {
  // Either slash separates, and a drive prefix ("C:name") ends a folder part as well.
  size_t end = path.find_last_of("/\\:");
  return (end == std::string::npos ? std::string() : path.substr(0, end + 1)) + name;
}

}  // namespace vorlandix
