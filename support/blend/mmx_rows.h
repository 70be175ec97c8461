#pragma once
// The frame shared by the MMX-row routines of both builds: the record's width becomes the row
// length in bytes before any pixel is touched, and the rows are walked first to last. Internal
// linkage, for the reason given in pixel_rows.h.
#include <cstddef>
#include <cstdint>

#include "support/blend/blend.h"

namespace vorlandix {
namespace blend {
namespace {

// Calls walkRow(dst row, src row, row bytes) for every row. An empty rectangle touches no
// pixel (the record still receives its row length).
template <typename WalkRow>
void ForEachMmxRow(BlitParams* p, WalkRow walkRow) {
  p->width = static_cast<int32_t>(static_cast<uint32_t>(p->width) * 4);
  const int32_t rowBytes = p->width;
  const int32_t height = p->height;
  unsigned char* dst = static_cast<unsigned char*>(p->dst);
  const unsigned char* src = static_cast<const unsigned char*>(p->src);
  const ptrdiff_t dstStride = p->dstStride;
  const ptrdiff_t srcStride = p->srcStride;
  if (rowBytes <= 0) {
    return;
  }
  for (int32_t row = 0; row < height; ++row) {
    walkRow(dst + row * dstStride, src + row * srcStride, rowBytes);
  }
}

}  // namespace
}  // namespace blend
}  // namespace vorlandix
