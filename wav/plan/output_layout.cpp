/*
 * Builds a plan's header and its data limit together: unless RF64 is asked for, the RIFF header
 * comes first, since the limit is worked out from that header, and RF64 replaces it only if the
 * data exceed the limit and the choice permits.
 */
#include "wav/plan/output_layout.h"

#include <limits>

namespace vorlandix {

OutputLayout LayoutOf(HeaderLayout layout, const HeaderFor& header) {
  OutputLayout output;
  output.layout = layout;
  output.header = header(layout);
  output.dataLimit = layout == HeaderLayout::kRf64 ? std::numeric_limits<uint64_t>::max()
                                                   : MaxRiffData(output.header);
  return output;
}

OutputLayout ChooseLayout(ContainerChoice choice, uint64_t dataSize, const HeaderFor& header) {
  if (choice == ContainerChoice::kRf64) {
    return LayoutOf(HeaderLayout::kRf64, header);
  }
  OutputLayout riff = LayoutOf(HeaderLayout::kRiff, header);
  if (choice == ContainerChoice::kWhenNeeded && dataSize > riff.dataLimit) {
    return LayoutOf(HeaderLayout::kRf64, header);
  }
  return riff;
}

}  // namespace vorlandix
