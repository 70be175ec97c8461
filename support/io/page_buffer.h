#pragma once
// A byte buffer that begins on a page boundary and spans whole pages. The system moves whole,
// aligned pages between a file and memory fastest: the same read and write loop runs about
// twice as fast through such a buffer as through one a few bytes off a page boundary.
#include <cstddef>
#include <cstdint>

namespace vorlandix {

// The page size of every x86 system the program runs on; block sizes are whole multiples of it.
constexpr size_t kX86PageBytes = 4096;

class PageBuffer {
 public:
  // At least bytes long (rounded up to whole pages); throws std::bad_alloc when memory is short.
  explicit PageBuffer(size_t bytes);
  ~PageBuffer();
  PageBuffer(const PageBuffer&) = delete;
  PageBuffer& operator=(const PageBuffer&) = delete;

  uint8_t* data() { return data_; }
  // Whole pages, at least the size asked for.
  size_t capacity() const { return capacity_; }

  // The system's page size.
  static size_t PageSize();

 private:
  // The platform's aligned allocation: null when memory is short.
  static void* AllocatePages(size_t bytes, size_t page);
  static void FreePages(void* memory);

  uint8_t* data_;
  size_t capacity_;
};

}  // namespace vorlandix
