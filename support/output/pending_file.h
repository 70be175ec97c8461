#pragma once
// The files this process is writing under a temporary name, kept where the handler of an
// interruption (Ctrl-C, a termination signal, the console closing) can find and delete them
// before the process ends: the handler may run inside a signal handler (POSIX) or on a thread of
// its own (Windows), so the record is fixed storage, changed with atomic steps only.
namespace vorlandix {

// Records a file that is about to be created under `path`. Returns its slot, or -1 when it
// cannot be kept (a path too long, or every slot taken); the file is then not deleted on an
// interruption.
int RememberPendingFile(const char* path);
// The descriptor the file is open as (0: closed), for systems that delete no open file.
void SetPendingDescriptor(int slot, int fd);
// The file has its final name, or is gone: an interruption leaves it alone. -1 is ignored.
void ForgetPendingFile(int slot);

// Deletes every pending file, closing it first where the system requires. Async-signal-safe:
// it calls only unlink natively, CloseHandle and DeleteFileA on Windows.
void DeletePendingFiles();

}  // namespace vorlandix
