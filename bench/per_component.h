#pragma once
// Straightforward per-component loops with the plain routines' results: the baseline that the
// packed-component routines are measured against.
#include "support/blend/blend.h"

namespace vorlandix {
namespace bench {

void PerComponentAdd16(BlitParams* p);
void PerComponentSub16(BlitParams* p);
void PerComponentAlpha16(BlitParams* p);
void PerComponentAdd32(BlitParams* p);
void PerComponentSub32(BlitParams* p);
void PerComponentAlpha32(BlitParams* p);

}  // namespace bench
}  // namespace vorlandix
