#pragma once
#include <string>

namespace vorlandix::cli {

// Whether the name leads to a folder whose entries can be listed.
bool IsReadableFolder(const std::string& folder);

// The path of a folder's entry as the platform's users write it: "takes/a.wav", on Windows
// "takes\a.wav" and ".\a.wav"; no second separator after a folder that ends in one ("takes/a.wav"
// for "takes/", "C:\a.wav", "D:a.wav"); "" is the root ("/a.wav").
std::string InFolder(const std::string& folder, const std::string& name);

}  // namespace vorlandix::cli
