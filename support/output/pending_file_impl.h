#pragma once
// The record behind pending_file.h, shared by its portable part and the platform's deletion.
// Slots come in blocks that are linked once and never freed, so that the handler can walk them
// at any moment; each slot's names live in buffers of its own, grown only while the slot is not
// pending.
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace vorlandix::pending {

constexpr int kBlockSlots = 16;

enum State : int { kFree = 0, kFilling = 1, kPending = 2 };
enum Action : int {
  kDelete = 0,  // the file under `path` is deleted
  kRestore = 1  // the file under `path` is renamed back to `restore`
};

struct Name {
  char* text = nullptr;
  size_t capacity = 0;
};

struct Slot {
  std::atomic<int> state{kFree};
  std::atomic<int> action{kDelete};
  std::atomic<intptr_t> handle{0};  // the system's handle of the open file, where one is needed
  Name path;
  Name restore;
};

struct Block {
  Slot slots[kBlockSlots];
  std::atomic<Block*> next{nullptr};
};

extern Block first;

// The platform's part: the system handle for a descriptor, the deletion of one slot's file, the
// renaming back of a held one, and the handler's wait for a step in progress.
intptr_t HandleOf(int fd);
void DeleteSlotFile(Slot& slot);
void RestoreSlotFile(Slot& slot);
void WaitForSteps();

}  // namespace vorlandix::pending
