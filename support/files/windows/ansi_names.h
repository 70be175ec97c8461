#pragma once
// Names between the system's wide form and the ANSI code page (932 on the target systems).
// The ANSI functions give a character that the code page cannot hold a look-alike ("best
// fit": "ü.wav" becomes "u.wav"), which opens another file or none; these conversions are
// exact or fail, so such a name is found and left out instead. Windows only.
#include <string>

namespace vorlandix {

// The ANSI spelling of a wide name; false when some character has no exact counterpart.
bool ExactAnsiName(const std::wstring& wide, std::string* ansi);

// The wide spelling of an ANSI name; false when it is not valid in the code page.
bool WideName(const std::string& ansi, std::wstring* wide);

}  // namespace vorlandix
