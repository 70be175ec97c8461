#pragma once
// Names as the system's file functions take them. On Windows the program opens files through
// the ANSI functions, in code page 932; a name that code page cannot hold exactly would reach
// them as a look-alike ("ü.wav" as "u.wav"), another file. Such names are refused, never
// approximated. On Linux names are bytes and pass unchanged.
#include <string>
#include <vector>

namespace vorlandix::cli {

// The program's arguments after its own name. False when one cannot be held exactly; *refused
// then shows it, each missing character as <U+XXXX>.
bool ProgramArguments(int argc, char** argv, std::vector<std::string>* args, std::string* refused);

// A name read from a list file (UTF-8) in the system's encoding; false, with *refused as above,
// when it cannot be held exactly.
bool NameFromUtf8(const std::string& utf8, std::string* name, std::string* refused);

// The file's name without its folders, in UTF-8: the label of the cue point at its first frame.
// On Windows the name is converted from code page 932, so that a join labels its markers alike
// on every system; on Linux a name's bytes are taken as they are (UTF-8 in a UTF-8 locale).
std::string NameLabel(const std::string& path);

}  // namespace vorlandix::cli
