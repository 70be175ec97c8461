#include <cstddef>

#include "support/binder/library_sets.h"
#include "support/pickers/chosen_path.h"
#include "support/pickers/pickers.h"

namespace vorlandix {
namespace {

// One entry, ending in the empty text that closes a filter list.
constexpr char kDefaultFilter[] = "All (*.*)\0*.*\0";
// The record's original size, up to and including lpTemplateName, which every version of the
// dialog accepts; the platform's later fields stay unused.
constexpr DWORD kRecordSize = offsetof(OPENFILENAMEA, lpTemplateName) + sizeof(LPCSTR);
static_assert(kRecordSize == 76, "the 76-byte OPENFILENAMEA");
constexpr DWORD kOpenFlags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
constexpr DWORD kSaveFlags = OFN_HIDEREADONLY;

}  // namespace

int FileDialog(HWND owner, int open, const char* filter, const char* defaultExtension, char* buffer,
               uint32_t length) {
  int32_t usable = UsableLength(buffer, length);
  const CommonDialogFunctions* dialogs = CommonDialogSet.Functions();
  if (usable == 0 || dialogs == nullptr) {
    return 0;
  }
  char file[MAX_PATH] = "";
  OPENFILENAMEA record{};
  record.lStructSize = kRecordSize;
  record.hwndOwner = owner;
  record.hInstance = GetModuleHandleA(nullptr);
  record.lpstrFilter = filter != nullptr ? filter : kDefaultFilter;
  record.lpstrFile = file;
  record.nMaxFile = MAX_PATH;
  record.Flags = open != 0 ? kOpenFlags : kSaveFlags;
  record.lpstrDefExt = defaultExtension;
  BOOL chosen = open != 0 ? dialogs->GetOpenFileNameA(&record) : dialogs->GetSaveFileNameA(&record);
  if (!chosen) {
    return 0;
  }
  CopyChosenPath(file, buffer, usable);
  return 1;
}

}  // namespace vorlandix
