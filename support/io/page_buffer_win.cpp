/*
 * Supplies the system's page size, asked once and kept, and page-aligned memory from the C
 * runtime.
 */
#include <windows.h>
#include <malloc.h>

#include "support/io/page_buffer.h"

namespace vorlandix {

size_t PageBuffer::PageSize() {
  static const size_t page = [] {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwPageSize > 0 ? static_cast<size_t>(info.dwPageSize) : kX86PageBytes;
  }();
  return page;
}

void* PageBuffer::AllocatePages(size_t bytes, size_t page) {
  return _aligned_malloc(bytes, page);
}

void PageBuffer::FreePages(void* memory) {
  // Memory from _aligned_malloc must not go to plain free.
  _aligned_free(memory);
}

}  // namespace vorlandix
