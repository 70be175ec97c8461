/* A file system without files that have no name (FAT, many network shares), preloaded into a
 * native program: every open with O_TMPFILE fails with EOPNOTSUPP, as such a file system
 * answers; every other open goes through. Linux has no way to make a local file system refuse
 * them on demand. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <sys/types.h>

typedef int (*PathOpen)(const char*, int, ...);
typedef int (*FolderOpen)(int, const char*, int, ...);

/* The mode argument is there only where the flags ask for one. */
#define MODE_OF(flags, mode)                                   \
  do {                                                         \
    if ((flags)&O_CREAT || ((flags)&O_TMPFILE) == O_TMPFILE) { \
      va_list arguments;                                       \
      va_start(arguments, flags);                              \
      mode = (mode_t)va_arg(arguments, int);                   \
      va_end(arguments);                                       \
    }                                                          \
  } while (0)

static int Refused(int flags) {
  if ((flags & O_TMPFILE) != O_TMPFILE) {
    return 0;
  }
  errno = EOPNOTSUPP;
  return 1;
}

int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  MODE_OF(flags, mode);
  return Refused(flags) ? -1 : ((PathOpen)dlsym(RTLD_NEXT, "open"))(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  mode_t mode = 0;
  MODE_OF(flags, mode);
  return Refused(flags) ? -1 : ((PathOpen)dlsym(RTLD_NEXT, "open64"))(path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...) {
  mode_t mode = 0;
  MODE_OF(flags, mode);
  return Refused(flags) ? -1 : ((FolderOpen)dlsym(RTLD_NEXT, "openat"))(folder, path, flags, mode);
}

int openat64(int folder, const char* path, int flags, ...) {
  mode_t mode = 0;
  MODE_OF(flags, mode);
  return Refused(flags) ? -1
                        : ((FolderOpen)dlsym(RTLD_NEXT, "openat64"))(folder, path, flags, mode);
}
