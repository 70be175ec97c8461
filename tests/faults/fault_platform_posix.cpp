// Faults through the kernel: dup2 for a failing descriptor, RLIMIT_FSIZE for a full disk (with
// SIGXFSZ ignored, a write across the limit comes back short and the next fails with EFBIG).
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include "tests/faults/fault_platform.h"

namespace vorlandix::testing {

int OpenHandleCount() {
  DIR* dir = opendir("/proc/self/fd");
  if (dir == nullptr) {
    return -1;
  }
  int count = 0;
  while (const dirent* entry = readdir(dir)) {
    count += entry->d_name[0] != '.';
  }
  closedir(dir);
  return count - 1;  // the listing's own descriptor
}

bool MakeReadsFail(int fd, const char* path) {
  int writeOnly = open(path, O_WRONLY | O_CLOEXEC);
  if (writeOnly < 0) {
    return false;
  }
  bool swapped = dup2(writeOnly, fd) == fd;
  close(writeOnly);
  return swapped;
}

bool LimitFileSize(uint64_t bytes) {
  signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = static_cast<rlim_t>(bytes);
  return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

void LiftFileSizeLimit() {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_FSIZE, &limit);
  signal(SIGXFSZ, SIG_DFL);
}

// The real and saved user stay root, so the effective user can return.
constexpr uid_t kNobody = 65534;

bool ActAsOrdinaryUser() {
  if (geteuid() != 0) {
    return true;
  }
  return setegid(kNobody) == 0 && seteuid(kNobody) == 0;
}

void ActAsSelf() {
  if (getuid() == 0 && geteuid() != 0) {
    seteuid(0);
    setegid(0);
  }
}

}  // namespace vorlandix::testing
