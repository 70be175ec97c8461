#pragma once
// Finds the message pump of a thread by its id. Two parallel arrays hold exactly as many keys and
// pumps as there are entries; the registry never owns a pump. No lock: every call is made on the
// thread that runs the windows.
#include <cstdint>

namespace vorlandix {

class MessagePump;

class LoopRegistry {
 public:
  LoopRegistry() = default;
  ~LoopRegistry();
  LoopRegistry(const LoopRegistry&) = delete;
  LoopRegistry& operator=(const LoopRegistry&) = delete;

  // Adds an entry, even for an id already present (the earlier entry then hides the new one).
  // 1, or 0 when memory runs out, leaving the entries as they were.
  int Register(uint32_t threadId, MessagePump* pump);
  // Removes the first entry for the id: 1, or 0 when there is none.
  int Unregister(uint32_t threadId);
  // The pump of the first entry for the id, or null.
  MessagePump* PumpForThread(uint32_t threadId) const;

  int32_t Count() const { return count_; }
  // The arrays themselves: null once the last entry has gone.
  const uint32_t* Keys() const { return keys_; }
  MessagePump* const* Pumps() const { return pumps_; }

 private:
  int32_t IndexOf(uint32_t threadId) const;

  int32_t count_ = 0;
  uint32_t* keys_ = nullptr;
  MessagePump** pumps_ = nullptr;
};

// The process's one registry, through which a window finds its thread's pump. The program's
// entry creates it before the main dialog runs and destroys it afterwards; null outside.
LoopRegistry* ProcessRegistry();
void CreateProcessRegistry();
void DestroyProcessRegistry();

}  // namespace vorlandix
