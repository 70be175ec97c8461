// Page buffers begin on a page boundary and hold whole pages, at least as many bytes as asked.
#include "support/io/page_buffer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vorlandix {
namespace {

TEST(PageBufferTest, PageSizeIsAPowerOfTwoOfAtLeastTheX86Page) {
  size_t page = PageBuffer::PageSize();
  EXPECT_GE(page, kX86PageBytes);
  EXPECT_EQ(page & (page - 1), 0u);
}

TEST(PageBufferTest, StartsOnAPageAndHoldsWholePagesOfAtLeastTheSizeAsked) {
  const size_t page = PageBuffer::PageSize();
  for (size_t bytes : {size_t{1}, page - 1, page, page + 1, size_t{16384}, size_t{1} << 20}) {
    PageBuffer buffer(bytes);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer.data()) % page, 0u) << bytes;
    EXPECT_EQ(buffer.capacity() % page, 0u) << bytes;
    EXPECT_GE(buffer.capacity(), bytes);
    EXPECT_LT(buffer.capacity(), bytes + page);
    // Every byte of the capacity is the buffer's own (the sanitised build checks the writes).
    std::memset(buffer.data(), 0xA5, buffer.capacity());
    EXPECT_EQ(buffer.data()[buffer.capacity() - 1], 0xA5);
  }
}

TEST(PageBufferTest, ASizeBeyondWhatCanBeRoundedIsRefused) {
  EXPECT_THROW(PageBuffer(static_cast<size_t>(-1)), std::bad_alloc);
}

}  // namespace
}  // namespace vorlandix
