/*
 * Builds the format line shown to the user: ShownFormat tries FormatText first and falls back to
 * the bare channel count where ChannelName has no name.
 */
#include "wav/format/format_text.h"

#include <cstdio>

namespace vorlandix {

const char* ChannelName(uint16_t channels) {
  switch (channels) {
    case 1:
      return "Mono";
    case 2:
      return "Stereo";
    default:
      return nullptr;
  }
}

bool FormatText(const FmtChunk& fmt, std::string* text) {
  const char* name = ChannelName(fmt.channels);
  if (name == nullptr) {
    return false;
  }
  // The longest text, "-2147483648Hz 65535Bit Stereo", has 29 characters, so it fits uncut.
  char buffer[64];
  // The rate shows as a signed 32-bit number, the bit depth as an unsigned 16-bit one.
  std::snprintf(buffer, sizeof buffer, "%dHz %dBit %s", static_cast<int32_t>(fmt.sampleRate),
                static_cast<int>(fmt.bitsPerSample), name);
  *text = buffer;
  return true;
}

std::string ShownFormat(const FmtChunk& fmt) {
  std::string text;
  if (FormatText(fmt, &text)) {
    return text;
  }
  // Reached for 0 channels as well as for 3 or more: six channels end the text with "6ch".
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%dHz %dBit %dch", static_cast<int32_t>(fmt.sampleRate),
                static_cast<int>(fmt.bitsPerSample), static_cast<int>(fmt.channels));
  return buffer;
}

}  // namespace vorlandix
