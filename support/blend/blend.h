#pragma once
// Rectangle blend routines for 16-bit (5-5-5) and 32-bit (0x00RRGGBB) pixel surfaces, a
// table that arranges them by depth, processor capability and operation, and two word fills.
//
// Every routine combines pixel i of each source row into pixel i of the destination row, row
// by row, advancing both pointers by their strides (which may be negative). Operations are
// copy, alpha blend, saturating add and saturating subtract, each also keyed: a keyed routine
// leaves the destination pixel alone where the source pixel equals the key. Results are exact
// to the bit, top bit and top byte included, because clients compare them:
//   - 16-bit: add gives min(d + s, 31) per component and the top bit d15 ^ s15; subtract gives
//     d - s - 1 where d > s, else 0, top bit 0; alpha uses a = alpha >> 3 and gives
//     (d * (32 - a) + s * a) >> 5 per component, the top bit blended the same way. The key is
//     0x00RRGGBB reduced to 5-5-5 with the top bit 0 and compared in all 16 bits.
//   - 32-bit plain: add saturates all four bytes; subtract gives d - s - 1 where d > s, else
//     0, in all four bytes; alpha gives (d * (256 - alpha) + s * alpha) >> 8 per colour byte
//     and a top byte of 0. The key is compared in all 32 bits.
//   - 32-bit MMX: add as plain; subtract is the true max(d - s, 0) per byte; alpha gives
//     (d * (256 - alpha) + s * alpha) >> 8 per byte, top byte included, for alpha 1 to 255,
//     0 everywhere at alpha 0, and (s - d) mod 256 per byte at alpha 256.
// The plain routines walk a row from its first pixel, the MMX routines from its last (which
// shows only where a source row overlaps its destination row in part). The plain routines
// leave the record unchanged. The MMX routines first store width * 4 (the row length in bytes)
// into the record's width field and leave it there, run only on processors with MMX, and
// leave the floating-point state usable. No routine touches a pixel of an empty rectangle.
// Nothing is checked: pointers, strides and sizes are trusted. Copy rows must not overlap.
// Each routine runs the widest code that the processor and its operating system support (plain,
// MMX, SSE2, AVX2, AVX-512) unless a narrower one was measured faster for it on that kind of
// processor, with the same results and the same use of the record; the environment variable
// VORLANDIX_BLEND caps the choice (see blend_variants.h).
#include <cstdint>

#include "support/blend/blend_list.h"

namespace vorlandix {

struct BlitParams {
  void* dst;
  const void* src;
  int32_t dstStride;  // bytes from one row start to the next
  int32_t srcStride;
  int32_t width;   // pixels per row (the MMX routines leave width * 4 here)
  int32_t height;  // rows
  uint32_t colorKey;
  uint32_t alpha;  // source weight, 0 (destination only) to 256 (source only)
};

using BlitRoutine = void (*)(BlitParams* params);

// The 22 routines of blend_list.h: void Blit16Copy(BlitParams*) and so on.
#define VORLANDIX_DECLARE_BLEND_ROUTINE(name, slot) void name(BlitParams* params);
VORLANDIX_BLEND_ROUTINES(VORLANDIX_DECLARE_BLEND_ROUTINE)
#undef VORLANDIX_DECLARE_BLEND_ROUTINE

// Rows: 0 and 1 16-bit, 2 32-bit, 3 32-bit with MMX. Columns: 0 copy, 1 keyed copy, 2 alpha,
// 3 keyed alpha, 4 add, 5 keyed add, 6 subtract, 7 keyed subtract.
extern const BlitRoutine BlendTable[4][8];

// Store `value` (Fill16: its low 16 bits) byteCount / 4 (Fill16: / 2) times from dst upwards;
// bytes past the last whole word are not written. Both return `value` as given.
uint32_t Fill32(void* dst, uint32_t value, uint32_t byteCount);
uint32_t Fill16(void* dst, uint32_t value, uint32_t byteCount);

}  // namespace vorlandix
