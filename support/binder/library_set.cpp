#include "support/binder/library_set.h"

#include <cstring>

namespace vorlandix {
namespace {

// The one place where an untyped export address becomes a typed function pointer: slot i of a
// table of function pointers, all of which have the size and representation of FARPROC.
// Copying the bytes says so without a cast between unrelated function types.
void StoreProcAddress(void* table, int32_t slot, FARPROC address) {
  std::memcpy(static_cast<unsigned char*>(table) + static_cast<size_t>(slot) * sizeof address,
              &address, sizeof address);
}

FARPROC LoadProcAddress(const void* table, int32_t slot) {
  FARPROC address;
  std::memcpy(&address,
              static_cast<const unsigned char*>(table) + static_cast<size_t>(slot) * sizeof address,
              sizeof address);
  return address;
}

}  // namespace

LibrarySet::LibrarySet(const char* fileName, const char* const* exportNames, int32_t exportCount,
                       void* table)
    : fileName_(fileName), exportNames_(exportNames), exportCount_(exportCount), table_(table) {}

FARPROC LibrarySet::Slot(int32_t slot) const {
  return LoadProcAddress(table_, slot);
}

bool LibrarySet::LookUpExports(HMODULE module) {
  for (int32_t slot = 0; slot < exportCount_; ++slot) {
    FARPROC address = GetProcAddress(module, exportNames_[slot]);
    StoreProcAddress(table_, slot, address);
    if (address == nullptr) {
      return false;
    }
  }
  return true;
}

int LibrarySet::Bind() {
  if (module_ != nullptr) {
    ++count_;
    return 1;
  }
  HMODULE module = LoadLibraryA(fileName_);
  if (module == nullptr) {
    return 0;
  }
  if (!LookUpExports(module) || StartWork() == 0) {
    FreeLibrary(module);
    return 0;
  }
  module_ = module;
  count_ = 1;
  BoundWork();
  return 1;
}

void LibrarySet::Release() {
  if (count_ <= 0) {
    return;
  }
  if (--count_ > 0) {
    return;
  }
  ReleaseWork();
  FreeLibrary(module_);
  module_ = nullptr;
}

}  // namespace vorlandix
