#pragma once
// The one layout chooser: a plan's output in RIFF or RF64 and the header it gets, decided once
// when the plan is made; the engine writes that header and the dry run reports from it.
#include <cstdint>
#include <functional>

#include "wav/chunks/header_writer.h"

namespace vorlandix {

enum class ContainerChoice : uint8_t { kWhenNeeded, kRf64, kRiff };

struct OutputLayout {
  HeaderLayout layout = HeaderLayout::kRiff;
  OutputHeader header;     // built for the planned data size
  uint64_t dataLimit = 0;  // the most data the header can state
};

// The header the plan's output gets in a layout.
using HeaderFor = std::function<OutputHeader(HeaderLayout layout)>;

// RF64 when asked for, or when dataSize bytes of data need it and it is not refused; the RIFF
// header decides whether they do.
OutputLayout ChooseLayout(ContainerChoice choice, uint64_t dataSize, const HeaderFor& header);

// The output of a layout already decided.
OutputLayout LayoutOf(HeaderLayout layout, const HeaderFor& header);

}  // namespace vorlandix
