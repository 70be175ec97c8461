#pragma once
// The twelve blends of both depths (alpha, add, subtract, each also keyed) in the plain row
// walk, listed by slot. Each file that includes this compiles them for its own target.
#include "support/blend/blend_variants.h"
#include "support/blend/pixel_ops16.h"
#include "support/blend/pixel_ops32.h"

namespace vorlandix {
namespace blend {
namespace {

// The twelve blends of both depths, as the variant sets list them.
constexpr SlotRoutine kPlainBlends[] = {
    {kAlpha16, Alpha16Rows}, {kAlphaKeyed16, AlphaKeyed16Rows},
    {kAdd16, Add16Rows},     {kAddKeyed16, AddKeyed16Rows},
    {kSub16, Sub16Rows},     {kSubKeyed16, SubKeyed16Rows},
    {kAlpha32, Alpha32Rows}, {kAlphaKeyed32, AlphaKeyed32Rows},
    {kAdd32, Add32Rows},     {kAddKeyed32, AddKeyed32Rows},
    {kSub32, Sub32Rows},     {kSubKeyed32, SubKeyed32Rows},
};

}  // namespace
}  // namespace blend
}  // namespace vorlandix
