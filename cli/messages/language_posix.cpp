// The locale's language as the C library would choose it: the first of LC_ALL, LC_MESSAGES
// and LANG that is set decides.
#include <cstdlib>
#include <cstring>

#include "cli/messages/messages.h"

namespace vorlandix::cli {

Language UserLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') {
      return std::strncmp(value, "ja", 2) == 0 ? Language::kJapanese : Language::kEnglish;
    }
  }
  return Language::kEnglish;
}

}  // namespace vorlandix::cli
