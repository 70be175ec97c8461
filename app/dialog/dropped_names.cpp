#include "app/dialog/dropped_names.h"

#include <shlobj.h>

#include <cstring>
#include <cwchar>

#include "support/files/windows/ansi_names.h"

namespace vorlandix {
namespace {

constexpr size_t kPathBuffer = 260;
constexpr UINT kAllDroppedFiles = 0xFFFFFFFF;

// The names as the drop's block holds them: a DROPFILES header, then the names one after the
// other, each ended by a zero, the list by an empty name. DragQueryFileW finds the i-th name by
// walking from the first, so asking for every name by its index costs time that grows with the
// square of their number (seconds for a drop of tens of thousands); one walk costs what the
// names are long. Nothing is read past the block's end. False when the block cannot be read.
bool ReadNamesFromBlock(HDROP drop, std::vector<std::wstring>* names) {
  SIZE_T size = GlobalSize(drop);
  auto* files = static_cast<const DROPFILES*>(GlobalLock(drop));
  if (files == nullptr) {
    return false;
  }
  const char* block = reinterpret_cast<const char*>(files);
  bool readable = size >= sizeof(DROPFILES) && files->pFiles <= size;
  if (readable && files->fWide) {
    auto* name = reinterpret_cast<const wchar_t*>(block + files->pFiles);
    const wchar_t* end = name + (size - files->pFiles) / sizeof(wchar_t);
    for (size_t left; name < end && *name != L'\0'; name += left + 1) {
      left = wcsnlen(name, static_cast<size_t>(end - name));
      names->emplace_back(name, left);
    }
  } else if (readable) {
    // Names in the ANSI code page are turned wide here so that every name takes one way below.
    const char* name = block + files->pFiles;
    const char* end = block + size;
    for (size_t left; name < end && *name != '\0'; name += left + 1) {
      left = strnlen(name, static_cast<size_t>(end - name));
      std::wstring wide;
      if (WideName(std::string(name, left), &wide)) {
        names->push_back(std::move(wide));
      }
    }
  }
  GlobalUnlock(drop);
  return readable;
}

// The system's own way, for a drop whose block cannot be read directly.
std::vector<std::wstring> QueryNames(HDROP drop) {
  std::vector<std::wstring> names;
  UINT count = DragQueryFileW(drop, kAllDroppedFiles, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    UINT length = DragQueryFileW(drop, i, nullptr, 0);
    std::wstring wide(length + 1, L'\0');
    wide.resize(DragQueryFileW(drop, i, &wide[0], length + 1));
    names.push_back(std::move(wide));
  }
  return names;
}

}  // namespace

std::vector<std::string> DroppedPaths(HDROP drop) {
  std::vector<std::wstring> names;
  if (!ReadNamesFromBlock(drop, &names)) {
    names = QueryNames(drop);
  }
  std::vector<std::string> paths;
  for (const std::wstring& wide : names) {
    std::string path;
    if (!wide.empty() && wide.size() < kPathBuffer && ExactAnsiName(wide, &path) &&
        path.size() < kPathBuffer) {
      paths.push_back(std::move(path));
    }
  }
  return paths;
}

}  // namespace vorlandix
