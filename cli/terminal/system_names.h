#pragma once
// Names as the system's file functions take them. On Windows the program opens files through
// the ANSI functions, in code page 932; a name that code page cannot hold exactly would reach
// them as a look-alike ("ü.wav" as "u.wav"), another file. Such names are never approximated:
// info reports each as a file it cannot use, every other command refuses it. On Linux names are
// bytes and pass unchanged.
#include <string>
#include <vector>

namespace vorlandix::cli {

// A name the system's file functions cannot take exactly.
struct UnheldName {
  // What stands for it among the names: each character the code page lacks as <U+XXXX>, which
  // no file name of the system can be (Windows names hold no < or >).
  std::string shown;
  std::string utf8;  // the name itself
};

// The program's arguments after its own name; one that cannot be held exactly stands among them
// as its shown form and is listed in *unheld. False when the command line cannot be read.
bool ProgramArguments(int argc, char** argv, std::vector<std::string>* args,
                      std::vector<UnheldName>* unheld);

// A name read from a list file (UTF-8) in the system's encoding; false, with *unheld filled,
// when it cannot be held exactly.
bool NameFromUtf8(const std::string& utf8, std::string* name, UnheldName* unheld);

// Whether the argument asks for help in the platform's own way: "/?" on Windows.
bool IsHelpRequest(const std::string& arg);

// The names a file argument stands for. The Windows shell hands * and ? to the program: there a
// pattern gives every file it matches, in natural order, or itself when it matches none (and is
// then reported missing); a match that cannot be held exactly stands as its shown form and is
// listed in *unheld. Elsewhere the shell has expanded the pattern and the argument is its own
// name.
void ExpandWildcards(const std::string& arg, std::vector<std::string>* names,
                     std::vector<UnheldName>* unheld);

// The descriptor of standard output for a join's bytes: on Windows in binary mode, so that no
// byte is translated.
int StandardOutputForData();

// The file's name without its folders, in UTF-8: the label of the cue point at its first frame.
// On Windows the name is converted from code page 932, so that a join labels its markers alike
// on every system; on Linux a name's bytes are taken as they are (UTF-8 in a UTF-8 locale).
std::string NameLabel(const std::string& path);

}  // namespace vorlandix::cli
