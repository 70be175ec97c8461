#pragma once
// The interleave variants of each level, by unit width; each file of a level defines its set.
#include "wav/engine/interleave/interleave.h"

namespace vorlandix {
namespace interleave {

constexpr uint32_t kWidths = kLastWidth - kFirstWidth + 1;

struct VariantSet {
  UniformRoutine at[kWidths];  // at[width - kFirstWidth]; null where the level has none
};

extern const VariantSet kPlainVariants;
extern const VariantSet kSse2Variants;
extern const VariantSet kSsse3Variants;
extern const VariantSet kAvx2Variants;

}  // namespace interleave
}  // namespace vorlandix
