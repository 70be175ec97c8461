// Directory reading with the Windows wildcard's case-insensitive match done by hand: Linux has
// no such match, and files made on Windows arrive as "TAKE1.WAV" as often as "take1.wav".
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "support/folders/folder_scan.h"

namespace vorlandix {
namespace {

bool MatchesWavPattern(const char* name) {
  size_t length = std::strlen(name);
  return length >= 4 && strcasecmp(name + length - 4, ".wav") == 0;
}

}  // namespace

size_t ForEachWavName(const std::string& folder, const std::function<void(const char*)>& visit) {
  // Opened as "folder/", the folder that "%s/%s" paths lead into: "" is the root, as on Windows.
  DIR* dir = opendir((folder + "/").c_str());
  if (dir == nullptr) {
    return 0;
  }
  while (const dirent* entry = readdir(dir)) {
    if (MatchesWavPattern(entry->d_name)) {
      visit(entry->d_name);
    }
  }
  closedir(dir);
  return 0;
}

FolderState FolderStateOf(const std::string& folder, std::string* cause) {
  auto unreadable = [&] {
    if (cause != nullptr) {
      *cause = std::strerror(errno);
    }
    return FolderState::kUnreadable;
  };
  struct stat status;
  if (stat((folder.empty() ? std::string("/") : folder).c_str(), &status) != 0) {
    return errno == ENOENT || errno == ENOTDIR ? FolderState::kMissing : unreadable();
  }
  if (!S_ISDIR(status.st_mode)) {
    return FolderState::kNotAFolder;
  }
  DIR* dir = opendir((folder + "/").c_str());
  if (dir == nullptr) {
    return unreadable();
  }
  closedir(dir);
  return FolderState::kReadable;
}

std::string InFolder(const std::string& folder, const std::string& name) {
  return folder + (!folder.empty() && folder.back() == '/' ? "" : "/") + name;
}

}  // namespace vorlandix
