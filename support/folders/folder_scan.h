#pragma once
// The names in a folder that match "*.wav", as the platform's own enumeration finds them.
#include <functional>
#include <string>

namespace vorlandix {

// Calls visit with each matching name (no folder part), in the platform's order. The match is
// case-insensitive and takes every kind of entry, hidden files and folders included: what is
// not a usable file fails its probe later. A folder that cannot be read yields no names.
void ForEachWavName(const std::string& folder, const std::function<void(const char*)>& visit);

// Whether the name leads to a folder whose entries can be listed.
bool IsReadableFolder(const std::string& folder);

}  // namespace vorlandix
