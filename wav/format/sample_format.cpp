// The fmt chunk as the description holds it: its size and body as they stand, and its fields
// decoded (see fmt_chunk.h).
#include "wav/format/sample_format.h"

#include <algorithm>
#include <cstring>

namespace vorlandix {

WavProblem DecodeFormatBody(const uint8_t* body, uint32_t size, WavDescription* d) {
  d->formatSize = size;
  std::memcpy(d->formatBody, body, std::min(size, kMaxFormatBody));
  switch (DecodeFmt(body, size, &d->fmt)) {
    case FmtDecode::kKnown:
      return WavProblem::kNone;
    case FmtDecode::kUnsupported:
      return WavProblem::kUnsupportedFormat;
    case FmtDecode::kTooShort:
      break;
  }
  return WavProblem::kFormatTooShort;
}

}  // namespace vorlandix
