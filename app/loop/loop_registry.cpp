#include "app/loop/loop_registry.h"

#include <cstdlib>
#include <cstring>

namespace vorlandix {
namespace {

// Resizes an array to exactly count elements. An empty array is released. On failure the array
// keeps its old block and false is returned.
template <typename T>
bool Resize(T*& array, int32_t count) {
  if (count == 0) {
    std::free(array);
    array = nullptr;
    return true;
  }
  void* resized = std::realloc(array, static_cast<size_t>(count) * sizeof(T));
  if (resized == nullptr) {
    return false;
  }
  array = static_cast<T*>(resized);
  return true;
}

}  // namespace

LoopRegistry::~LoopRegistry() {
  std::free(keys_);
  std::free(pumps_);
}

int LoopRegistry::Register(uint32_t threadId, MessagePump* pump) {
  // Only the count says what is in use, so a key array that grew before the pump array failed
  // to grow holds nothing new.
  if (count_ == INT32_MAX || !Resize(keys_, count_ + 1) || !Resize(pumps_, count_ + 1)) {
    return 0;
  }
  keys_[count_] = threadId;
  pumps_[count_] = pump;
  ++count_;
  return 1;
}

int LoopRegistry::Unregister(uint32_t threadId) {
  int32_t index = IndexOf(threadId);
  if (index < 0) {
    return 0;
  }
  size_t later = static_cast<size_t>(count_ - index - 1);
  std::memmove(keys_ + index, keys_ + index + 1, later * sizeof(*keys_));
  std::memmove(pumps_ + index, pumps_ + index + 1, later * sizeof(*pumps_));
  --count_;
  // A failed shrink leaves an array larger than needed, which is harmless.
  Resize(keys_, count_);
  Resize(pumps_, count_);
  return 1;
}

MessagePump* LoopRegistry::PumpForThread(uint32_t threadId) const {
  int32_t index = IndexOf(threadId);
  return index < 0 ? nullptr : pumps_[index];
}

int32_t LoopRegistry::IndexOf(uint32_t threadId) const {
  for (int32_t i = 0; i < count_; ++i) {
    if (keys_[i] == threadId) {
      return i;
    }
  }
  return -1;
}

namespace {
LoopRegistry* processRegistry = nullptr;
}  // namespace

LoopRegistry* ProcessRegistry() {
  return processRegistry;
}

void CreateProcessRegistry() {
  processRegistry = new LoopRegistry();
}

void DestroyProcessRegistry() {
  delete processRegistry;
  processRegistry = nullptr;
}

}  // namespace vorlandix
