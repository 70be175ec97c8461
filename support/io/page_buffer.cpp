/*
 * Rounds the size up to whole pages and owns that memory until destruction.
 */
#include "support/io/page_buffer.h"

#include <new>

namespace vorlandix {

PageBuffer::PageBuffer(size_t bytes) : data_(nullptr), capacity_(0) {
  size_t page = PageSize();
  size_t capacity = (bytes + page - 1) / page * page;
  // A size near the top of size_t wraps when rounded and is refused here.
  void* memory = capacity < bytes ? nullptr : AllocatePages(capacity, page);
  if (memory == nullptr) {
    throw std::bad_alloc();
  }
  data_ = static_cast<uint8_t*>(memory);
  capacity_ = capacity;
}

PageBuffer::~PageBuffer() {
  FreePages(data_);
}

}  // namespace vorlandix
