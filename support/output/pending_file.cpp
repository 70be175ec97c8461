#include "support/output/pending_file.h"

#include <cstring>

#include "support/output/pending_file_impl.h"

namespace vorlandix {

namespace pending {
Slot slots[kSlots];
}  // namespace pending

using pending::slots;

int RememberPendingFile(const char* path) {
  size_t length = std::strlen(path);
  if (length >= static_cast<size_t>(pending::kPathBytes)) {
    return -1;
  }
  for (int n = 0; n < pending::kSlots; ++n) {
    int free = pending::kFree;
    if (slots[n].state.compare_exchange_strong(free, pending::kFilling)) {
      std::memcpy(slots[n].path, path, length + 1);
      slots[n].handle.store(0);
      slots[n].state.store(pending::kPending);
      return n;
    }
  }
  return -1;
}

void SetPendingDescriptor(int slot, int fd) {
  if (slot >= 0) {
    slots[slot].handle.store(fd != 0 ? pending::HandleOf(fd) : 0);
  }
}

void ForgetPendingFile(int slot) {
  if (slot >= 0) {
    slots[slot].handle.store(0);
    slots[slot].state.store(pending::kFree);
  }
}

void DeletePendingFiles() {
  for (pending::Slot& slot : slots) {
    if (slot.state.load() == pending::kPending) {
      pending::DeleteSlotFile(slot);
    }
  }
}

}  // namespace vorlandix
