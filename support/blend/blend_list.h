#pragma once
// The 22 blend routines, listed once: each X(name, slot) names an entry point of blend.h and
// its slot among the variants (blend_variants.h). The declarations, the slots, the entry
// points and BlendTable are all made from these lists, so they cannot fall out of step.
//
// Each list is in the order of BlendTable's columns: copy, keyed copy, alpha, keyed alpha,
// add, keyed add, subtract, keyed subtract. The MMX row has no copies of its own (its table
// row begins with the 32-bit copies) and so starts at the alpha column.
#define VORLANDIX_BLEND_ROUTINES_16(X) \
  X(Blit16Copy, kCopy16)               \
  X(Blit16CopyKeyed, kCopyKeyed16)     \
  X(Blit16Alpha, kAlpha16)             \
  X(Blit16AlphaKeyed, kAlphaKeyed16)   \
  X(Blit16Add, kAdd16)                 \
  X(Blit16AddKeyed, kAddKeyed16)       \
  X(Blit16Sub, kSub16)                 \
  X(Blit16SubKeyed, kSubKeyed16)

#define VORLANDIX_BLEND_ROUTINES_32(X) \
  X(Blit32Copy, kCopy32)               \
  X(Blit32CopyKeyed, kCopyKeyed32)     \
  X(Blit32Alpha, kAlpha32)             \
  X(Blit32AlphaKeyed, kAlphaKeyed32)   \
  X(Blit32Add, kAdd32)                 \
  X(Blit32AddKeyed, kAddKeyed32)       \
  X(Blit32Sub, kSub32)                 \
  X(Blit32SubKeyed, kSubKeyed32)

#define VORLANDIX_BLEND_ROUTINES_32_MMX(X) \
  X(Blit32AlphaMmx, kAlpha32Mmx)           \
  X(Blit32AlphaKeyedMmx, kAlphaKeyed32Mmx) \
  X(Blit32AddMmx, kAdd32Mmx)               \
  X(Blit32AddKeyedMmx, kAddKeyed32Mmx)     \
  X(Blit32SubMmx, kSub32Mmx)               \
  X(Blit32SubKeyedMmx, kSubKeyed32Mmx)

// All 22, 16-bit first, then the 32-bit plain routines, then the MMX row.
#define VORLANDIX_BLEND_ROUTINES(X) \
  VORLANDIX_BLEND_ROUTINES_16(X)    \
  VORLANDIX_BLEND_ROUTINES_32(X)    \
  VORLANDIX_BLEND_ROUTINES_32_MMX(X)
