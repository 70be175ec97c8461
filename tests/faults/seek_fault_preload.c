/* A failing disk for one file, preloaded into the native vorlandix-cli: every absolute seek
 * past the start of a descriptor of the file whose name ends with $VORLANDIX_FAIL_SEEKS_OF fails
 * with EIO; reads and every other seek go through. No system makes such a fault on demand. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

static int FailsSeeksOf(int fd) {
  const char* suffix = getenv("VORLANDIX_FAIL_SEEKS_OF");
  char link[64];
  char target[PATH_MAX];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t n = readlink(link, target, sizeof target - 1);
  if (suffix == NULL || n <= 0) {
    return 0;
  }
  target[n] = '\0';
  size_t length = strlen(suffix);
  return (size_t)n >= length && strcmp(target + n - length, suffix) == 0;
}

static off_t Seek(const char* name, int fd, off_t offset, int whence) {
  if (whence == SEEK_SET && offset > 0 && FailsSeeksOf(fd)) {
    errno = EIO;
    return -1;
  }
  off_t (*real)(int, off_t, int) = (off_t(*)(int, off_t, int))dlsym(RTLD_NEXT, name);
  return real(fd, offset, whence);
}

off_t lseek(int fd, off_t offset, int whence) {
  return Seek("lseek", fd, offset, whence);
}

off_t lseek64(int fd, off_t offset, int whence) {
  return Seek("lseek64", fd, offset, whence);
}
