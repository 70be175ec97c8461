#pragma once
// A plain model of the blend routines for the tests: every pixel split into its components,
// each component worked out on its own from the stated rule, memory walked pixel by pixel in
// the routine's order.
#include <cstdint>

#include "support/blend/blend.h"

namespace vorlandix {
namespace testing {

enum class BlendOp { kCopy, kAlpha, kAdd, kSub };

struct BlendRoutineInfo {
  const char* name;
  BlitRoutine routine;
  int bytesPerPixel;
  BlendOp op;
  bool keyed;
  bool mmx;
};

// All 22 routines.
extern const BlendRoutineInfo kBlendRoutines[22];

// The 16-bit pixel of red, green and blue (0 to 31 each) and the top bit.
uint16_t Pixel555(uint32_t red, uint32_t green, uint32_t blue, uint32_t top = 0);
// The 16-bit value that a colour key 0x??RRGGBB stands for.
uint16_t Key555(uint32_t colorKey);

// What the routine makes of destination pixel d and source pixel s.
uint32_t ReferencePixel(const BlendRoutineInfo& info, uint32_t d, uint32_t s, uint32_t alpha);
// Whether the keyed routine leaves the destination alone for source pixel s.
bool ReferenceSkips(const BlendRoutineInfo& info, uint32_t s, uint32_t colorKey);
// Performs the routine on the memory and the record that p describes.
void ReferenceBlit(const BlendRoutineInfo& info, BlitParams* p);

}  // namespace testing
}  // namespace vorlandix
