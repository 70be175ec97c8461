#include <windows.h>
#include <io.h>

#include <vector>

#include "cli/terminal/terminal_text.h"

namespace vorlandix::cli {

std::string PathToUtf8(const char* path) {
  int wide = MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
  if (wide <= 0) {
    return path;
  }
  std::vector<wchar_t> utf16(static_cast<size_t>(wide));
  MultiByteToWideChar(CP_ACP, 0, path, -1, utf16.data(), wide);
  int bytes = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) {
    return path;
  }
  std::string utf8(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), -1, utf8.data(), bytes, nullptr, nullptr);
  utf8.pop_back();  // the terminator the conversion wrote
  return utf8;
}

bool IsTerminal(std::FILE* stream) {
  return _isatty(_fileno(stream)) != 0;
}

}  // namespace vorlandix::cli
