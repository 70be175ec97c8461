#pragma once
// The process's one record for dialogs with an object bound to their window: the module whose
// resources dialogs are made from, and the objects waiting for the window being created for
// them, newest first, each with the thread that queued it.
#include <windows.h>

namespace vorlandix {

class DialogBase;

class ModuleState {
 public:
  void Init(HINSTANCE instance);
  // Deletes the lock; whatever is still queued is forgotten (nothing is, in a finished run).
  void Term();

  HINSTANCE instance() const { return instance_; }

  // Puts object at the head of the creation list for the calling thread.
  void QueueForCreation(DialogBase* object);
  // Takes out the first entry, from the head, that the given thread queued; null when none.
  DialogBase* TakeQueued(DWORD threadId);

 private:
  struct Entry {
    DialogBase* object;
    DWORD threadId;
    Entry* next;
  };

  HINSTANCE instance_ = nullptr;
  CRITICAL_SECTION lock_{};
  Entry* head_ = nullptr;
};

ModuleState& Module();

}  // namespace vorlandix
