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

// Whether the argument asks for help in the platform's own way: "/?" on Windows.
bool IsHelpRequest(const std::string& arg);

// The names a file argument stands for. The Windows shell hands * and ? to the program: there a
// pattern gives every file it matches, in natural order, or itself when it matches none (and is
// then reported missing). False, with *refused as above, when a match cannot be held exactly.
// Elsewhere the shell has expanded the pattern and the argument is its own name.
bool ExpandWildcards(const std::string& arg, std::vector<std::string>* names, std::string* refused);

// The descriptor of standard output for a join's bytes: on Windows in binary mode, so that no
// byte is translated.
int StandardOutputForData();

// The file's name without its folders, in UTF-8: the label of the cue point at its first frame.
// On Windows the name is converted from code page 932, so that a join labels its markers alike
// on every system; on Linux a name's bytes are taken as they are (UTF-8 in a UTF-8 locale).
std::string NameLabel(const std::string& path);

}  // namespace vorlandix::cli
