#pragma once
// Just enough JSON for one object per line.
#include <string>

namespace vorlandix::cli {

// A JSON string literal, quotes included, of text that should be UTF-8. Each byte that is not
// part of a valid UTF-8 sequence becomes \udcXX (the surrogate-escape convention that Python's
// os.fsdecode uses), so the line stays valid JSON and the original bytes can be recovered.
std::string JsonString(const std::string& text);

}  // namespace vorlandix::cli
