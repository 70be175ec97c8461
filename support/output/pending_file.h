#pragma once
// The files this process is writing under a temporary name, and the names a set of outputs has
// given or taken away so far, kept where the handler of an interruption (Ctrl-C, a termination
// signal, the console closing) can find them and put things back before the process ends: old
// files come back under their names first, then every new file is deleted. The handler may run
// inside a signal handler (POSIX) or on a thread of its own (Windows), so the record is storage
// that is never freed, changed with atomic steps only; a change that must be seen together with
// the rename it goes with is made inside a PendingStep.
namespace vorlandix {

// Records a file that is about to be created (or named) under `path`: an interruption deletes
// it. Returns its slot, or -1 when it cannot be kept (memory ran out); the file is then not
// deleted on an interruption.
int RememberPendingFile(const char* path);
// Records an old file that is about to be kept under the name `held` while a new file takes its
// name `name`: an interruption renames it back over whatever `name` then holds (and deletes
// `held` where both names reach one file). Returns its slot, or -1 as above.
int RememberHeldFile(const char* held, const char* name);
// The slot's file has the name `path` from now on: an interruption deletes that name. Called
// inside a PendingStep together with the rename it records; where the name cannot be stored
// (memory ran out) the slot is forgotten rather than left naming another file.
void RepointPendingFile(int slot, const char* path);
// The new file keeps the held file's name: an interruption deletes the old file under its held
// name instead of putting it back.
void ReleaseHeldFile(int slot);
// The descriptor the file is open as (0: closed), for systems that delete no open file.
void SetPendingDescriptor(int slot, int fd);
// The file has its final name, or is gone: an interruption leaves it alone. -1 is ignored.
void ForgetPendingFile(int slot);

// Puts back every held file, then deletes every pending file, closing it first where the system
// requires. Async-signal-safe: it calls only rename and unlink natively, CloseHandle, MoveFileExA
// and DeleteFileA on Windows. An interruption that arrives during a PendingStep waits for its
// end.
void DeletePendingFiles();

// A rename and the change of the record that goes with it, seen by an interruption either
// before or after, never between: natively the interrupting signals wait while the step lasts;
// on Windows the handler's thread waits for it, and a step begun once the handler runs never
// ends (the process is ending).
class PendingStep {
 public:
  PendingStep();
  ~PendingStep();
  PendingStep(const PendingStep&) = delete;
  PendingStep& operator=(const PendingStep&) = delete;

 private:
  unsigned long long saved_[16];  // the platform's saved state (a signal mask natively)
};

}  // namespace vorlandix
