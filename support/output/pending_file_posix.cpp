// An open file can be unlinked: the name goes at once, the blocks when the process ends.
#include <unistd.h>

#include "support/output/pending_file_impl.h"

namespace vorlandix::pending {

intptr_t HandleOf(int) {
  return 0;
}

void DeleteSlotFile(Slot& slot) {
  unlink(slot.path);
}

}  // namespace vorlandix::pending
