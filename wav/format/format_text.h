#pragma once
// The format of a WAV file as the user sees it: "44100Hz 16Bit Stereo".
#include <string>

#include "wav/format/layouts/fmt_chunk.h"

namespace vorlandix {

// The channel name for 1 or 2 channels; nullptr for any other count, which has no name.
const char* ChannelName(uint16_t channels);

// "%dHz %dBit %s" for mono and stereo files; false (and *text unchanged) for other counts.
bool FormatText(const FmtChunk& fmt, std::string* text);

// What the dialog shows for a file: FormatText for mono and stereo, "%dHz %dBit %dch" with the
// channel count for any other count, so that every usable file is described.
std::string ShownFormat(const FmtChunk& fmt);

}  // namespace vorlandix
