// The language the user chose for the system's own interface.
#include <windows.h>

#include "cli/messages/messages.h"

namespace vorlandix::cli {

Language UserLanguage() {
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE ? Language::kJapanese
                                                                    : Language::kEnglish;
}

}  // namespace vorlandix::cli
