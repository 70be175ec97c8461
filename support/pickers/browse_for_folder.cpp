#include "support/binder/library_sets.h"
#include "support/pickers/chosen_path.h"
#include "support/pickers/pickers.h"

namespace vorlandix {
namespace {

// The picker may change the process's current directory while it browses; it is put back
// whatever the user does. A directory too long to save is left alone rather than replaced.
class CurrentDirectoryKeeper {
 public:
  CurrentDirectoryKeeper() {
    DWORD length = GetCurrentDirectoryA(MAX_PATH, saved_);
    saved_[length > 0 && length < MAX_PATH ? length : 0] = '\0';
  }
  ~CurrentDirectoryKeeper() {
    if (saved_[0] != '\0') {
      SetCurrentDirectoryA(saved_);
    }
  }
  CurrentDirectoryKeeper(const CurrentDirectoryKeeper&) = delete;
  CurrentDirectoryKeeper& operator=(const CurrentDirectoryKeeper&) = delete;

 private:
  char saved_[MAX_PATH];
};

// Shows the picker; the chosen item list, or null when cancelled.
LPITEMIDLIST ShowFolderPicker(const ShellFunctions& shell, HWND owner) {
  // Only the owner: the picker starts at the desktop, with no title and no flags, so even
  // folders without a file-system path can be chosen (and are then refused by the caller).
  BROWSEINFOA info{};
  info.hwndOwner = owner;
  CurrentDirectoryKeeper keeper;
  return shell.SHBrowseForFolder(&info);
}

}  // namespace

int BrowseForFolder(HWND owner, char* buffer, uint32_t length) {
  int32_t usable = UsableLength(buffer, length);
  const ComFunctions* com = ComSet.Functions();
  const ShellFunctions* shell = ShellSet.Functions();
  if (usable == 0 || com == nullptr || shell == nullptr) {
    return 0;
  }
  LPITEMIDLIST items = ShowFolderPicker(*shell, owner);
  if (items == nullptr) {
    return 0;
  }
  char path[MAX_PATH];
  BOOL hasPath = shell->SHGetPathFromIDList(items, path);
  com->CoTaskMemFree(items);
  if (!hasPath) {
    return 0;
  }
  CopyChosenPath(path, buffer, usable);
  return 1;
}

}  // namespace vorlandix
