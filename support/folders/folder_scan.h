#pragma once
// The names in a folder that match "*.wav", as the platform's own enumeration finds them.
#include <cstddef>
#include <functional>
#include <string>

namespace vorlandix {

// Calls visit with each matching name (no folder part), in the platform's order. The match is
// case-insensitive and takes every kind of entry, hidden files and folders included: what is
// not a usable file fails its probe later. A folder that cannot be read yields no names.
// Returns how many matching names were left out because the system's code page cannot hold
// them exactly (Windows; elsewhere names are bytes and none is).
size_t ForEachWavName(const std::string& folder, const std::function<void(const char*)>& visit);

enum class FolderState {
  kReadable,    // a folder whose entries can be listed
  kMissing,     // nothing by that name (or a folder on its way is missing)
  kNotAFolder,  // a file, not a folder
  kUnreadable,  // a folder the process may not list
};

// What the name leads to; for kUnreadable, *cause (when given) receives the system's own account
// of why (strerror's, or FormatMessage's on Windows).
FolderState FolderStateOf(const std::string& folder, std::string* cause = nullptr);

// The path of a folder's entry as the platform's users write it: "takes/a.wav", on Windows
// "takes\a.wav" and ".\a.wav"; no second separator after a folder that ends in one ("takes/a.wav"
// for "takes/", "C:\a.wav", "D:a.wav"); "" is the root ("/a.wav").
std::string InFolder(const std::string& folder, const std::string& name);

}  // namespace vorlandix
