#include "support/output/pending_file.h"

#include <cstring>
#include <new>

#include "support/output/pending_file_impl.h"

namespace vorlandix {

namespace pending {
Block first;
}  // namespace pending

namespace {

using pending::Block;
using pending::Slot;

// The slot with this number, counted over the blocks in their order.
Slot* SlotAt(int number) {
  Block* block = &pending::first;
  for (; number >= pending::kBlockSlots && block != nullptr; number -= pending::kBlockSlots) {
    block = block->next.load();
  }
  return block == nullptr ? nullptr : &block->slots[number];
}

// Copies text into a name whose buffer the handler does not read meanwhile (a slot that is not
// pending, or a step in progress).
bool Store(pending::Name& name, const char* text) {
  size_t length = std::strlen(text) + 1;
  if (name.capacity < length) {
    char* grown = new (std::nothrow) char[length];
    if (grown == nullptr) {
      return false;
    }
    delete[] name.text;
    name.text = grown;
    name.capacity = length;
  }
  std::memcpy(name.text, text, length);
  return true;
}

// A free slot, taken for filling: from the blocks there are, else from a new block linked
// behind the last one. Its number, or -1 when memory runs out.
int TakeSlot() {
  int number = 0;
  for (Block* block = &pending::first;; block = block->next.load()) {
    for (Slot& slot : block->slots) {
      int free = pending::kFree;
      if (slot.state.compare_exchange_strong(free, pending::kFilling)) {
        return number;
      }
      ++number;
    }
    if (block->next.load() == nullptr) {
      Block* added = new (std::nothrow) Block;
      Block* none = nullptr;
      if (added == nullptr) {
        return -1;
      }
      if (!block->next.compare_exchange_strong(none, added)) {
        delete added;  // another thread linked one first
      }
    }
  }
}

int Remember(pending::Action action, const char* path, const char* restore) {
  int number = TakeSlot();
  if (number < 0) {
    return -1;
  }
  Slot& slot = *SlotAt(number);
  if (!Store(slot.path, path) || (restore != nullptr && !Store(slot.restore, restore))) {
    slot.state.store(pending::kFree);
    return -1;
  }
  slot.action.store(action);
  slot.handle.store(0);
  slot.state.store(pending::kPending);
  return number;
}

}  // namespace

int RememberPendingFile(const char* path) {
  return Remember(pending::kDelete, path, nullptr);
}

int RememberHeldFile(const char* held, const char* name) {
  return Remember(pending::kRestore, held, name);
}

void RepointPendingFile(int slot, const char* path) {
  if (slot < 0) {
    return;
  }
  Slot& s = *SlotAt(slot);
  if (!Store(s.path, path)) {
    s.state.store(pending::kFree);
  }
}

void ReleaseHeldFile(int slot) {
  if (slot >= 0) {
    SlotAt(slot)->action.store(pending::kDelete);
  }
}

void SetPendingDescriptor(int slot, int fd) {
  if (slot >= 0) {
    SlotAt(slot)->handle.store(fd != 0 ? pending::HandleOf(fd) : 0);
  }
}

void ForgetPendingFile(int slot) {
  if (slot >= 0) {
    Slot& s = *SlotAt(slot);
    s.handle.store(0);
    s.state.store(pending::kFree);
  }
}

// Old files first: a held file renamed back over its name also takes the new file's place.
void DeletePendingFiles() {
  pending::WaitForSteps();
  for (int pass = 0; pass < 2; ++pass) {
    for (Block* block = &pending::first; block != nullptr; block = block->next.load()) {
      for (Slot& slot : block->slots) {
        if (slot.state.load() != pending::kPending) {
          continue;
        }
        bool restore = slot.action.load() == pending::kRestore;
        if (pass == 0 && restore) {
          pending::RestoreSlotFile(slot);
        } else if (pass == 1 && !restore) {
          pending::DeleteSlotFile(slot);
        }
      }
    }
  }
}

}  // namespace vorlandix
