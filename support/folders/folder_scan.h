#pragma once
// The names in a folder that match "*.wav", as the platform's own enumeration finds them.
#include <functional>
#include <string>

namespace vorlandix {

// Calls visit with each matching name (no folder part), in the platform's order. The match is
// case-insensitive and takes every kind of entry, hidden files and folders included: what is
// not a usable file fails its probe later. A folder that cannot be read yields no names.
void ForEachWavName(const std::string& folder, const std::function<void(const char*)>& visit);

enum class FolderState {
  kReadable,    // a folder whose entries can be listed
  kMissing,     // nothing by that name (or a folder on its way is missing)
  kNotAFolder,  // a file, not a folder
  kUnreadable,  // a folder the process may not list
};

// What the name leads to; for kUnreadable, *cause (when given) receives the system's own account
// of why (strerror's, or FormatMessage's on Windows).
FolderState FolderStateOf(const std::string& folder, std::string* cause = nullptr);

}  // namespace vorlandix
