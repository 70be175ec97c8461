#pragma once
// The record behind pending_file.h, shared by its portable part and the platform's deletion.
#include <atomic>
#include <cstdint>

namespace vorlandix::pending {

constexpr int kSlots = 4;  // one join at a time, and a few nested ones in tests
constexpr int kPathBytes = 4096;

enum State : int { kFree = 0, kFilling = 1, kPending = 2 };

struct Slot {
  std::atomic<int> state{kFree};
  std::atomic<intptr_t> handle{0};  // the system's handle of the open file, where one is needed
  char path[kPathBytes];
};

extern Slot slots[kSlots];

// The platform's part: the system handle for a descriptor, and the deletion of one slot's file.
intptr_t HandleOf(int fd);
void DeleteSlotFile(Slot& slot);

}  // namespace vorlandix::pending
