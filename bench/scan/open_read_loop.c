/* The least a folder scan can do: list the folder, and open each file, read its first 12 bytes
 * (RIFF, size, WAVE) and close it. The yardstick for vorlandix-cli scan. */
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: open_read_loop DIR\n");
    return 2;
  }
  DIR* dir = opendir(argv[1]);
  if (dir == NULL) {
    return 1;
  }
  long usable = 0;
  char path[4096];
  struct dirent* entry;
  while ((entry = readdir(dir)) != NULL) {
    snprintf(path, sizeof path, "%s/%s", argv[1], entry->d_name);
    int fd = open(path, O_RDONLY);
    if (fd < 0) {
      continue;
    }
    char head[12];
    if (read(fd, head, sizeof head) == 12 && memcmp(head, "RIFF", 4) == 0) {
      ++usable;
    }
    close(fd);
  }
  closedir(dir);
  printf("%ld\n", usable);
  return 0;
}
