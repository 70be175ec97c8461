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

// A console, not merely a character device: _isatty says yes for NUL too, and under Wine for a
// standard stream that was closed, where WAV data would then be refused for no terminal at all.
bool IsTerminal(std::FILE* stream) {
  intptr_t handle = _get_osfhandle(_fileno(stream));
  DWORD mode = 0;
  return handle != -1 && GetConsoleMode(reinterpret_cast<HANDLE>(handle), &mode) != 0;
}

}  // namespace vorlandix::cli
