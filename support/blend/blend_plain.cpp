// The plain level: the 16 plain routines in portable code, for processors without SSE2 and for
// a plain path forced by the switch.
#include <cstdint>

#include "support/blend/blend.h"
#include "support/blend/blend_variants.h"
#include "support/blend/pixel_ops16.h"
#include "support/blend/pixel_ops32.h"
#include "support/blend/pixel_rows.h"

namespace vorlandix {
namespace blend {
namespace {

// The weight is alpha >> 3, so an alpha of 0 to 7 leaves the destination as it was, and 255 gives
// the source only 31 parts of 32: d = 0 and s = 31 make 961 >> 5 = 30.
void Alpha16Rows(BlitParams* p) {
  BlendRows<uint16_t>(*p, Alpha16(p->alpha));
}
// The key is reduced once per call, before the walk: 0x00ff00ff becomes 0x7c1f, and a source pixel
// 0xfc1f, with its top bit set, does not match it.
void AlphaKeyed16Rows(BlitParams* p) {
  BlendRowsKeyed<uint16_t>(*p, Key16(p->colorKey), Alpha16(p->alpha));
}
void Add16Rows(BlitParams* p) {
  BlendRows<uint16_t>(*p, Add16{});
}
void AddKeyed16Rows(BlitParams* p) {
  BlendRowsKeyed<uint16_t>(*p, Key16(p->colorKey), Add16{});
}
// Black is not neutral here: s = 0 still lowers a nonzero component by one.
void Sub16Rows(BlitParams* p) {
  BlendRows<uint16_t>(*p, Sub16{});
}
void SubKeyed16Rows(BlitParams* p) {
  BlendRowsKeyed<uint16_t>(*p, Key16(p->colorKey), Sub16{});
}

void Alpha32Rows(BlitParams* p) {
  BlendRows<uint32_t>(*p, Alpha32(p->alpha));
}
// The key goes in unreduced, so a source pixel that differs from it only in the top byte is
// blended.
void AlphaKeyed32Rows(BlitParams* p) {
  BlendRowsKeyed<uint32_t>(*p, p->colorKey, Alpha32(p->alpha));
}
void Add32Rows(BlitParams* p) {
  BlendRows<uint32_t>(*p, Add32{});
}
void AddKeyed32Rows(BlitParams* p) {
  BlendRowsKeyed<uint32_t>(*p, p->colorKey, Add32{});
}
void Sub32Rows(BlitParams* p) {
  BlendRows<uint32_t>(*p, Sub32{});
}
void SubKeyed32Rows(BlitParams* p) {
  BlendRowsKeyed<uint32_t>(*p, p->colorKey, Sub32{});
}

// The twelve blends of both depths, as the variant sets list them.
constexpr SlotRoutine kPlainBlends[] = {
    {kAlpha16, Alpha16Rows}, {kAlphaKeyed16, AlphaKeyed16Rows},
    {kAdd16, Add16Rows},     {kAddKeyed16, AddKeyed16Rows},
    {kSub16, Sub16Rows},     {kSubKeyed16, SubKeyed16Rows},
    {kAlpha32, Alpha32Rows}, {kAlphaKeyed32, AlphaKeyed32Rows},
    {kAdd32, Add32Rows},     {kAddKeyed32, AddKeyed32Rows},
    {kSub32, Sub32Rows},     {kSubKeyed32, SubKeyed32Rows},
};

// Ignoring the destination turns the keyed blend walk into a keyed copy, with the key test left to
// BlendRowsKeyed.
struct Source {
  template <typename Pixel>
  Pixel operator()(Pixel, Pixel s) const {
    return s;
  }
};

void Copy16(BlitParams* p) {
  CopyRows<uint16_t>(*p);
}
void CopyKeyed16(BlitParams* p) {
  BlendRowsKeyed<uint16_t>(*p, Key16(p->colorKey), Source{});
}
void Copy32(BlitParams* p) {
  CopyRows<uint32_t>(*p);
}
void CopyKeyed32(BlitParams* p) {
  BlendRowsKeyed<uint32_t>(*p, p->colorKey, Source{});
}

constexpr SlotRoutine kCopies[] = {
    {kCopy16, Copy16}, {kCopyKeyed16, CopyKeyed16}, {kCopy32, Copy32}, {kCopyKeyed32, CopyKeyed32}};

// Adds the copies to the blends, which use other slots, so neither list overwrites the other. The
// six MMX-row slots stay null, which makes VariantUpTo search upwards for them.
constexpr VariantSet PlainSet() {
  VariantSet set = MakeVariantSet(kPlainBlends);
  for (const SlotRoutine& pair : kCopies) {
    set.at[pair.slot] = pair.routine;
  }
  return set;
}

}  // namespace

constexpr VariantSet kPlainVariants = PlainSet();

}  // namespace blend
}  // namespace vorlandix
