/*
 * Builds the pieces of a JSON record: escaped string literals and formatted fields. JsonString and
 * IsUtf8 both walk the text by Utf8SequenceLength, where 0 marks a bad byte and any other value is
 * the step to the next character.
 */
#include "cli/reports/text/json.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "cli/reports/text/utf8.h"

namespace vorlandix::cli {
namespace {

void AppendEscape(std::string* out, unsigned code) {
  // Holds the six characters of an escape and the terminator; the codes passed here fit four hex
  // digits.
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "\\u%04x", code);
  out->append(buffer);
}

}  // namespace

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
      AppendEscape(&out, 0xDC00u + c);
      ++i;
    } else if (length > 1) {
      out.append(text, i, length);
      i += length;
    } else {
      // Length 1 means plain ASCII, where only quotes, backslashes and control characters need
      // escaping.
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
