/*
 * Passes dialog objects from the code that queues them to the window procedure on the same thread,
 * through a linked list under one lock. Init creates the lock, so it must come first; Term walks
 * the list unlocked, so no other thread may still be using it.
 */
#include "app/window/module_state.h"

namespace vorlandix {

ModuleState& Module() {
  static ModuleState module;
  return module;
}

void ModuleState::Init(HINSTANCE instance) {
  instance_ = instance;
  head_ = nullptr;
  InitializeCriticalSection(&lock_);
}

void ModuleState::Term() {
  // Frees the list entries only, not the dialog objects they point to.
  while (head_ != nullptr) {
    Entry* next = head_->next;
    delete head_;
    head_ = next;
  }
  DeleteCriticalSection(&lock_);
}

void ModuleState::QueueForCreation(DialogBase* object) {
  EnterCriticalSection(&lock_);
  head_ = new Entry{object, GetCurrentThreadId(), head_};
  LeaveCriticalSection(&lock_);
}

DialogBase* ModuleState::TakeQueued(DWORD threadId) {
  DialogBase* object = nullptr;
  EnterCriticalSection(&lock_);
  // link addresses the pointer that leads to an entry, so unlinking the head or a middle entry is
  // the same write.
  for (Entry** link = &head_; *link != nullptr; link = &(*link)->next) {
    if ((*link)->threadId == threadId) {
      Entry* found = *link;
      *link = found->next;
      object = found->object;
      delete found;
      break;
    }
  }
  LeaveCriticalSection(&lock_);
  return object;
}

}  // namespace vorlandix
