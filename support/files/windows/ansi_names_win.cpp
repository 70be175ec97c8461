// WC_NO_BEST_FIT_CHARS keeps WideCharToMultiByte from choosing look-alikes, and the used-
// default flag reports every character that was replaced by the default character instead.
#include <windows.h>

#include "support/files/windows/ansi_names.h"

namespace vorlandix {

bool ExactAnsiName(const std::wstring& wide, std::string* ansi) {
  // The system call fails on a length of 0, which the test below would take for an inexact name,
  // so an empty name is answered here.
  if (wide.empty()) {
    ansi->clear();
    return true;
  }
  int wideLength = static_cast<int>(wide.size());
  BOOL usedDefault = FALSE;
  // Without an output buffer this call only measures; as the length is passed explicitly, the
  // count holds no terminator. A replaced character already shows in usedDefault here.
  int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, nullptr,
                                   0, nullptr, &usedDefault);
  if (length <= 0 || usedDefault) {
    return false;
  }
  // Converted into a local string, so that a false return leaves *ansi as it was.
  std::string converted(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, &converted[0], length,
                      nullptr, &usedDefault);
  if (usedDefault) {
    return false;
  }
  *ansi = std::move(converted);
  return true;
}

bool WideName(const std::string& ansi, std::wstring* wide) {
  if (ansi.empty()) {
    wide->clear();
    return true;
  }
  int ansiLength = static_cast<int>(ansi.size());
  // MB_ERR_INVALID_CHARS makes an invalid byte sequence return 0 instead of being converted to a
  // substitute, so the measuring call alone decides validity.
  int length =
      MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, ansi.data(), ansiLength, nullptr, 0);
  if (length <= 0) {
    return false;
  }
  std::wstring converted(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, ansi.data(), ansiLength, &converted[0], length);
  *wide = std::move(converted);
  return true;
}

}  // namespace vorlandix
