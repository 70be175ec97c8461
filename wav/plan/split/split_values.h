#pragma once
// The values split is given: positions and lengths in a file, and sizes. A position is whole
// frames (sample frames) from the file's first frame, written as seconds (90.5), a clock time
// (h:mm:ss.sss or mm:ss.sss), frames (48000s) or timecode (hh:mm:ss:ff, hh:mm:ss;ff for
// drop-frame labels) at the file's iXML timecode rate. Seconds and clock times must name a
// frame exactly; a timecode frame that begins between two sample frames (29.97 fps at 48 kHz)
// stands at the first sample frame of that timecode frame.
#include <cstdint>
#include <string>

#include "wav/chunks/take_facts.h"

namespace vorlandix {

enum class TimeFault : uint8_t {
  kNone,
  kSyntax,          // none of the forms, or a number too large for any file
  kInsideFrame,     // seconds that fall between two sample frames
  kNoTimecodeRate,  // timecode, in a file whose iXML gives no timecode rate
};

TimeFault ParseFramePosition(const std::string& text, uint32_t sampleRate, const TimecodeRate& rate,
                             uint64_t* frames);

// A size in bytes: digits, then K, M, G or T (powers of 1024, either case, optionally followed
// by "B" or "iB"); false for anything else, 0 included.
bool ParseByteSize(const std::string& text, uint64_t* bytes);

}  // namespace vorlandix
