// The keyed copies of the 32-bit build, in the plain row walk.
#include <cstdint>

#include "support/blend/blend.h"
#include "support/blend/pixel_rows.h"

namespace vorlandix {
namespace {

struct Source {
  template <typename Pixel>
  Pixel operator()(Pixel, Pixel s) const {
    return s;
  }
};

}  // namespace

void Blit16CopyKeyed(BlitParams* p) {
  blend::BlendRowsKeyed<uint16_t>(*p, blend::Key16(p->colorKey), Source{});
}
void Blit32CopyKeyed(BlitParams* p) {
  blend::BlendRowsKeyed<uint32_t>(*p, p->colorKey, Source{});
}

}  // namespace vorlandix
