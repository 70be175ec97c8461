/*
 * Passes names through byte for byte, so no conversion can fail and the unheld names are left
 * untouched.
 */
#include "cli/terminal/system_names.h"

namespace vorlandix::cli {

bool ProgramArguments(int argc, char** argv, std::vector<std::string>* args,
                      std::vector<UnheldName>*) {
  // Replaces what args held; argc must be at least 1.
  args->assign(argv + 1, argv + argc);
  return true;
}

bool NameFromUtf8(const std::string& utf8, std::string* name, UnheldName*) {
  *name = utf8;
  return true;
}

bool IsHelpRequest(const std::string&) {
  return false;
}

void ExpandWildcards(const std::string& arg, std::vector<std::string>* names,
                     std::vector<UnheldName>*) {
  // Appends, so names from earlier arguments stay.
  names->push_back(arg);
}

int StandardOutputForData() {
  return 1;
}

std::string NameLabel(const std::string& path) {
  size_t slash = path.rfind('/');
  // A path ending in a slash gives an empty label.
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace vorlandix::cli
