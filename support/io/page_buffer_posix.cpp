/*
 * Supplies the system's page size, asked once and kept, and page-aligned memory from the C heap.
 */
#include <unistd.h>

#include <cstdlib>

#include "support/io/page_buffer.h"

namespace vorlandix {

size_t PageBuffer::PageSize() {
  static const size_t page = [] {
    long size = sysconf(_SC_PAGESIZE);
    return size > 0 ? static_cast<size_t>(size) : kX86PageBytes;
  }();
  return page;
}

void* PageBuffer::AllocatePages(size_t bytes, size_t page) {
  void* memory = nullptr;
  // Failure comes as the return value, not through errno.
  return posix_memalign(&memory, page, bytes) == 0 ? memory : nullptr;
}

void PageBuffer::FreePages(void* memory) {
  std::free(memory);
}

}  // namespace vorlandix
