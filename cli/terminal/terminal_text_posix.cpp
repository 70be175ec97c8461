#include "cli/terminal/terminal_text.h"

#include <unistd.h>

namespace vorlandix::cli {

// Linux paths are bytes, by convention UTF-8; invalid bytes are escaped by the JSON writer.
std::string PathToUtf8(const char* path) {
  return path;
}

bool IsTerminal(std::FILE* stream) {
  return isatty(fileno(stream)) != 0;
}

}  // namespace vorlandix::cli
