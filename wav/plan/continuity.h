#pragma once
// Whether the inputs of a join follow each other on the recorder's clock. A bext time reference
// counts samples since midnight: a segment that continues a take begins where the one before it
// ended. Files that share a start, or one iXML file set, were recorded at once: they are the
// tracks of one take, which joined end to end make a file of a multiple of the take's length.
#include <cstdint>
#include <vector>

#include "wav/chunks/take_facts.h"

namespace vorlandix {

enum class Continuity : uint8_t {
  kFirst,       // the first input: nothing before it
  kUnknown,     // this input or the one before it has no time reference
  kContinuous,  // it begins where the one before it ended
  kGap,         // it begins `samples` after the one before it ended
  kOverlap,     // it begins `samples` before the one before it ended
  kAtOnce,      // it was recorded at the same moment as the one before it
  // The one before it would end past the last sample a time reference counts (2^64 - 1): its
  // time reference is out of range, and nothing can follow it.
  kOutOfRange,
};

struct Link {
  Continuity kind = Continuity::kFirst;
  uint64_t samples = 0;
};

// What a join needs to know of one input.
struct TakeTiming {
  TakeFacts facts;
  uint64_t frames = 0;  // the frames it contributes
};

// One link per input, each to the input before it, at the inputs' one sample rate (the rate
// their time references count in). A take that runs past midnight continues in a segment whose
// time reference starts the next day again.
std::vector<Link> LinkTakes(const std::vector<TakeTiming>& takes, uint32_t sampleRate);

// Whether every input follows the one before it: no gaps, overlaps, simultaneous recordings or
// missing time references.
bool Continuous(const std::vector<Link>& links);

}  // namespace vorlandix
