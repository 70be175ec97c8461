// The plain level: the 16 plain routines in portable code, for processors without any of the
// vector extensions (and as the reference the wider levels are compared with).
#include <cstdint>

#include "support/blend/blend.h"
#include "support/blend/blend_variants.h"
#include "support/blend/pixel_rows.h"
#include "support/blend/plain_blends.h"

namespace vorlandix {
namespace blend {
namespace {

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
