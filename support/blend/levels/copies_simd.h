#pragma once
// The copies in vectors, for any vector operations V (simd_sse2.h, simd_avx2.h), so that a
// copy runs the same code in every build rather than each C runtime's memcpy; rows that follow
// each other without a gap in both rectangles are one row, as in the plain copy.
//
// The keyed copies: each
// vector of source pixels is compared with the key and merged with the destination vector, so
// that a keyed pixel keeps its destination value; no branch depends on the pixels, since key
// pixels lie where a sprite's edges happen to fall. Results are those of the plain walk. Each
// file that includes this compiles it for its own target (internal linkage, see
// pixel_rows.h).
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "support/blend/blend.h"
#include "support/blend/blend_variants.h"
#include "support/blend/pixel_rows.h"

namespace vorlandix {
namespace blend {
namespace {

// Pixel by pixel, first to last, so that each pixel reads what the pixels before it have
// written where a source row overlaps its destination row in part.
template <typename Pixel>
void CopyKeyedPixels(unsigned char* d, const unsigned char* s, size_t from, size_t to, Pixel key) {
  for (size_t at = from; at < to; at += sizeof(Pixel)) {
    const Pixel source = LoadPixel<Pixel>(s + at);
    if (source != key) {
      StorePixel<Pixel>(d + at, source);
    }
  }
}

template <typename V, typename Pixel>
struct CopyKeyedRow {
  using Vec = typename V::Vec;
  static constexpr size_t kVectorBytes = V::kBytes;

  static Vec Merged(const unsigned char* d, const unsigned char* s, Vec keys) {
    const Vec source = V::Load(s);
    return V::Select(V::Equal(Pixel{}, source, keys), V::Load(d), source);
  }
  static void Vector(unsigned char* d, const unsigned char* s, Vec keys) {
    V::Store(d, Merged(d, s, keys));
  }
  // Four vectors read before any is written.
  static void Block(unsigned char* d, const unsigned char* s, Vec keys) {
    Vec v[4];
    for (size_t i = 0; i < 4; ++i) {
      v[i] = Merged(d + i * kVectorBytes, s + i * kVectorBytes, keys);
    }
    for (size_t i = 0; i < 4; ++i) {
      V::Store(d + i * kVectorBytes, v[i]);
    }
  }

  // A row of at least one vector ends with a vector that lines up with its end and may cover
  // pixels done already: copying a pixel again under the same key changes nothing, because the
  // source row is not the destination row (or is the very same row, where nothing changes).
  static void Row(unsigned char* d, const unsigned char* s, size_t rowBytes, Pixel key, Vec keys) {
    if (rowBytes < kVectorBytes || !RowsIndependent(d, s, rowBytes)) {
      CopyKeyedPixels<Pixel>(d, s, 0, rowBytes, key);
      return;
    }
    size_t at = 0;
    for (; at + 4 * kVectorBytes <= rowBytes; at += 4 * kVectorBytes) {
      Block(d + at, s + at, keys);
    }
    for (; at + kVectorBytes <= rowBytes; at += kVectorBytes) {
      Vector(d + at, s + at, keys);
    }
    if (at < rowBytes) {
      Vector(d + rowBytes - kVectorBytes, s + rowBytes - kVectorBytes, keys);
    }
  }

  static void AllRows(const BlitParams& p, Pixel key, Vec keys) {
    ForEachRowBlock<Pixel>(p, [key, keys](unsigned char* d, const unsigned char* s, size_t bytes) {
      Row(d, s, bytes, key, keys);
    });
  }
};

// A row of at least one vector ends with a vector that lines up with its end, copying some
// bytes twice: copy rows never overlap, so the second copy writes what the first did.
template <typename V>
void CopyRow(unsigned char* d, const unsigned char* s, size_t rowBytes) {
  constexpr size_t kBytes = V::kBytes;
  if (rowBytes < kBytes) {
    std::memcpy(d, s, rowBytes);
    return;
  }
  size_t at = 0;
  for (; at + 4 * kBytes <= rowBytes; at += 4 * kBytes) {
    const typename V::Vec v0 = V::Load(s + at);
    const typename V::Vec v1 = V::Load(s + at + kBytes);
    const typename V::Vec v2 = V::Load(s + at + 2 * kBytes);
    const typename V::Vec v3 = V::Load(s + at + 3 * kBytes);
    V::Store(d + at, v0);
    V::Store(d + at + kBytes, v1);
    V::Store(d + at + 2 * kBytes, v2);
    V::Store(d + at + 3 * kBytes, v3);
  }
  for (; at + kBytes <= rowBytes; at += kBytes) {
    V::Store(d + at, V::Load(s + at));
  }
  if (at < rowBytes) {
    V::Store(d + rowBytes - kBytes, V::Load(s + rowBytes - kBytes));
  }
}

template <typename V, typename Pixel>
void Copy(BlitParams* p) {
  ForEachRowBlock<Pixel>(*p, CopyRow<V>);
}

template <typename V>
void CopyKeyed16(BlitParams* p) {
  const uint16_t key = Key16(p->colorKey);
  CopyKeyedRow<V, uint16_t>::AllRows(*p, key, V::Splat16(key));
}

template <typename V>
void CopyKeyed32(BlitParams* p) {
  CopyKeyedRow<V, uint32_t>::AllRows(*p, p->colorKey, V::Splat32(p->colorKey));
}

template <typename V>
constexpr VariantSet CopyRoutines() {
  const SlotRoutine pairs[] = {{kCopy16, Copy<V, uint16_t>},
                               {kCopyKeyed16, CopyKeyed16<V>},
                               {kCopy32, Copy<V, uint32_t>},
                               {kCopyKeyed32, CopyKeyed32<V>}};
  return MakeVariantSet(pairs);
}

}  // namespace
}  // namespace blend
}  // namespace vorlandix
