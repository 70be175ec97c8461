/*
 * Writes text that may hold broken UTF-8 as a JSON string literal. The literal writer and the
 * UTF-8 check walk the text with one sequence decoder, whose result is both the verdict and the
 * step to the next character. A bad byte ends the check but is escaped by the writer. A bounded
 * printf helper stands beside them and shares no state with them.
 */
#include "cli/json.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>

namespace vorlandix::cli {
namespace {

// Length of the valid UTF-8 sequence at text[i], or 0 when the byte there does not start one.
// Overlong forms, surrogates and code points beyond U+10FFFF are invalid.
size_t Utf8SequenceLength(const std::string& text, size_t i) {
  auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  uint8_t lead = byte(i);
  size_t length;
  uint32_t low;  // the smallest code point this length may encode
  uint32_t cp;
  if (lead < 0x80) {
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, low = 0x80, cp = lead & 0x1Fu;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, low = 0x800, cp = lead & 0x0Fu;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, low = 0x10000, cp = lead & 0x07u;
  } else {
    return 0;
  }
  if (i + length > text.size()) {
    return 0;
  }
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      return 0;
    }
    cp = (cp << 6) | (byte(i + k) & 0x3Fu);
  }
  // C0 80 decodes to 0, below its low of 0x80; ED A0 80 decodes to the surrogate 0xD800; F4 90 80
  // 80 decodes to 0x110000. All three are refused here.
  if (cp < low || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    return 0;
  }
  return length;
}

void AppendEscape(std::string* out, unsigned code) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "\\u%04x", code);
  out->append(buffer);
}

}  // namespace

// The result holds at most 511 bytes: vsnprintf cuts longer text and still ends it with a NUL.
std::string Printf(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

bool IsUtf8(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    size_t length = Utf8SequenceLength(text, i);
    if (length == 0) {
      return false;
    }
    i += length;
  }
  return true;
}

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (size_t i = 0; i < text.size();) {
    auto c = static_cast<uint8_t>(text[i]);
    size_t length = Utf8SequenceLength(text, i);
    if (length == 0) {
      // ASCII has length 1, so the bytes here are 0x80 and up and the codes run from DC80 to DCFF.
      // One byte is consumed, and the next is tried as a start of its own.
      AppendEscape(&out, 0xDC00u + c);
      ++i;
    } else if (length > 1) {
      out.append(text, i, length);
      i += length;
    } else {
      if (c == '"' || c == '\\') {
        out += '\\';
        out += static_cast<char>(c);
      } else if (c < 0x20 || c == 0x7F) {
        AppendEscape(&out, c);
      } else {
        out += static_cast<char>(c);
      }
      ++i;
    }
  }
  out += '"';
  return out;
}

}  // namespace vorlandix::cli
