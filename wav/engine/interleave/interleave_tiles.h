#pragma once
// The loop every interleave variant shares: the frames go in tiles whose output stays in the
// first-level cache, the streams in groups of four and then two, each group transposed by the
// variant's kernels, and what a kernel leaves (the last few frames of a tile, a last single
// stream) copied unit by unit. Include only from a variant's file: the internal linkage keeps
// each file's copy compiled with that file's instructions and no other.
//
// A kernel set K has kWidth, and Four and Two, which interleave the first frames of four or two
// streams into the places of their units in the output's frames (frame f at out + f * stride)
// and return how many frames they did; they read no byte beyond `count` units of a stream.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vorlandix {
namespace interleave {
namespace {

// 1024 frames of four 24-bit tracks: 12 KiB of output, a quarter of a small first-level cache.
constexpr size_t kTileFrames = 1024;

template <uint32_t kWidth>
void CopyStrided(const uint8_t* source, size_t frames, uint8_t* out, size_t stride) {
  for (size_t f = 0; f < frames; ++f) {
    std::memcpy(out + f * stride, source + f * kWidth, kWidth);
  }
}

// A group of streams of one tile: the kernel's frames, then the rest unit by unit.
template <class K, size_t kGroup, class Kernel>
void GroupTile(const uint8_t* const* sources, size_t first, size_t count, uint8_t* out,
               size_t stride, Kernel kernel) {
  constexpr uint32_t kWidth = K::kWidth;
  const uint8_t* group[kGroup];
  for (size_t k = 0; k < kGroup; ++k) {
    group[k] = sources[k] + first * kWidth;
  }
  size_t done = kernel(group, count, out, stride);
  for (size_t k = 0; k < kGroup; ++k) {
    CopyStrided<kWidth>(group[k] + done * kWidth, count - done, out + done * stride + k * kWidth,
                        stride);
  }
}

template <class K>
void InterleaveTiles(const uint8_t* const* sources, size_t streams, size_t frames, uint8_t* out) {
  constexpr uint32_t kWidth = K::kWidth;
  const size_t stride = streams * kWidth;
  if (streams == 1) {
    std::memcpy(out, sources[0], frames * kWidth);
    return;
  }
  for (size_t first = 0; first < frames; first += kTileFrames) {
    const size_t count = frames - first < kTileFrames ? frames - first : kTileFrames;
    uint8_t* tile = out + first * stride;
    size_t s = 0;
    for (; s + 4 <= streams; s += 4) {
      GroupTile<K, 4>(sources + s, first, count, tile + s * kWidth, stride, K::Four);
    }
    if (s + 2 <= streams) {
      GroupTile<K, 2>(sources + s, first, count, tile + s * kWidth, stride, K::Two);
      s += 2;
    }
    if (s < streams) {
      CopyStrided<kWidth>(sources[s] + first * kWidth, count, tile + s * kWidth, stride);
    }
  }
}

}  // namespace
}  // namespace interleave
}  // namespace vorlandix
