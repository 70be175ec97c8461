#pragma once
// What the fault tests need from the system beyond the file layer: real faults on real
// descriptors, and the count of what the process holds open.
#include <cstdint>

namespace vorlandix::testing {

// The files (POSIX: descriptors in /proc/self/fd) or handles (Windows: every kernel handle)
// the process holds at this moment.
int OpenHandleCount();

// Puts a write-only descriptor of the file at path in the place of descriptor fd (dup2), so
// that from now on every read of fd fails in the system, as a failing disk's would.
bool MakeReadsFail(int fd, const char* path);

// A disk that holds no more than `bytes` a file for this process, until LiftFileSizeLimit:
// a write across it comes back short, the next one fails. False where the system cannot
// limit a file's size (Windows).
bool LimitFileSize(uint64_t bytes);
void LiftFileSizeLimit();

// From here on file permissions bind this process as they bind an ordinary user, until
// ActAsSelf: a process of the administrator writes read-only files, which hides those faults.
// POSIX: the effective user becomes "nobody" when it was root. False where no such change
// exists (Windows).
bool ActAsOrdinaryUser();
void ActAsSelf();

}  // namespace vorlandix::testing
