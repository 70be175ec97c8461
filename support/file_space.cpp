/*
 * Reserves room by really growing the file: success leaves it longer, failure cuts it back.
 */
#include "support/file_space.h"

namespace vorlandix {

int FileReserve(int fd, uint64_t length) {
  uint64_t before = 0;
  if (!FileLength64(fd, &before)) {
    return 0;
  }
  if (length <= before || FileAllocate(fd, length) != 0) {
    return 1;
  }
  FileSetLength(fd, before);
  return 0;
}

}  // namespace vorlandix
