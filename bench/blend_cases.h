#pragma once
// What the blend benchmarks measure, shared by the Google Benchmark program and the small timer
// that also runs under Wine: the surfaces, the routines by name and the blit of one rectangle.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "support/blend/blend.h"

namespace vorlandix {
namespace bench {

constexpr int kSizes[] = {1024, 64};
constexpr uint32_t kAlpha = 128;
constexpr uint32_t kKey = 0x00ff00ff;

// A square surface of random pixels on a 64-byte boundary. As a sprite source it is a disc: the
// pixels outside the inscribed circle (about a fifth) equal the key, in runs as in real
// sprites, so that the keyed routines skip some of every row.
class Surface {
 public:
  Surface(int size, int bytesPerPixel, uint32_t seed, bool sprite = false)
      : side(size), stride(size * bytesPerPixel), storage_(Bytes() + 64) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(storage_.data());
    data = storage_.data() + ((64 - at % 64) % 64);
    std::mt19937 rng(seed);
    const uint32_t key = bytesPerPixel == 2 ? 0x7c1f : kKey;
    const double centre = (size - 1) / 2.0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const double dx = x - centre;
        const double dy = y - centre;
        uint32_t v = static_cast<uint32_t>(rng());
        if (sprite && dx * dx + dy * dy > centre * centre) {
          v = key;
        }
        std::memcpy(data + y * stride + x * bytesPerPixel, &v, static_cast<size_t>(bytesPerPixel));
      }
    }
  }
  size_t Bytes() const { return static_cast<size_t>(stride) * static_cast<size_t>(side); }

  int side;
  int stride;
  unsigned char* data;

 private:
  std::vector<unsigned char> storage_;
};

// A routine's square rectangle of `size` pixels over two surfaces, blitted again and again:
// whole surfaces, or a rectangle in the middle of surfaces of `surfaceSide` pixels, whose rows
// then lie apart.
class Blit {
 public:
  Blit(BlitRoutine routine, int size, int bytesPerPixel, int surfaceSide = 0)
      : routine_(routine),
        size_(size),
        offset_(Offset(size, bytesPerPixel, surfaceSide)),
        dst_(std::max(size, surfaceSide), bytesPerPixel, 1),
        src_(std::max(size, surfaceSide), bytesPerPixel, 2, true) {}
  void Run() {
    // Afresh each time: the MMX routines rewrite the width.
    BlitParams p{dst_.data + offset_,
                 src_.data + offset_,
                 dst_.stride,
                 src_.stride,
                 size_,
                 size_,
                 kKey,
                 kAlpha};
    routine_(&p);
  }

 private:
  static size_t Offset(int size, int bytesPerPixel, int surfaceSide) {
    const int margin = surfaceSide > size ? (surfaceSide - size) / 2 : 0;
    return static_cast<size_t>(margin) * static_cast<size_t>(surfaceSide + 1) *
           static_cast<size_t>(bytesPerPixel);
  }

  BlitRoutine routine_;
  int size_;
  size_t offset_;
  Surface dst_;
  Surface src_;
};

// The yardstick of a rectangle whose rows lie apart: memcpy of each of its rows, as a routine.
template <int kBytesPerPixel>
void MemcpyRows(BlitParams* p) {
  for (int32_t row = 0; row < p->height; ++row) {
    std::memcpy(static_cast<unsigned char*>(p->dst) + row * p->dstStride,
                static_cast<const unsigned char*>(p->src) + row * p->srcStride,
                static_cast<size_t>(p->width) * kBytesPerPixel);
  }
}

// The width of the surfaces around the rectangles whose rows lie apart.
constexpr int kWideSurface = 1100;

struct Routine {
  const char* name;
  BlitRoutine routine;
  int bytesPerPixel;
};

#define VORLANDIX_BENCH_ROUTINE_16(name, slot) {#name, name, 2},
#define VORLANDIX_BENCH_ROUTINE_32(name, slot) {#name, name, 4},
const Routine kRoutines[] = {VORLANDIX_BLEND_ROUTINES_16(VORLANDIX_BENCH_ROUTINE_16)
                                 VORLANDIX_BLEND_ROUTINES_32(VORLANDIX_BENCH_ROUTINE_32)
                                     VORLANDIX_BLEND_ROUTINES_32_MMX(VORLANDIX_BENCH_ROUTINE_32)};
#undef VORLANDIX_BENCH_ROUTINE_16
#undef VORLANDIX_BENCH_ROUTINE_32

// The keyed copies of a rectangle inside a wider surface, and memcpy of the same rows.
const Routine kInsideRoutines[] = {
    {"Blit16CopyKeyedInside1100", Blit16CopyKeyed, 2},
    {"Blit32CopyKeyedInside1100", Blit32CopyKeyed, 4},
    {"MemcpyRows16Inside1100", MemcpyRows<2>, 2},
    {"MemcpyRows32Inside1100", MemcpyRows<4>, 4},
};

}  // namespace bench
}  // namespace vorlandix
