#pragma once
// Just enough JSON for one object per line.
#include <string>

namespace vorlandix::cli {

// A JSON string literal, quotes included, of text that should be UTF-8. Each byte that is not
// part of a valid UTF-8 sequence becomes \udcXX (the surrogate-escape convention that Python's
// os.fsdecode uses), so the line stays valid JSON and the original bytes can be recovered.
std::string JsonString(const std::string& text);

// printf into a string, for a record's fields (up to 511 bytes).
std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Whether every byte of text is part of a valid UTF-8 sequence.
bool IsUtf8(const std::string& text);

}  // namespace vorlandix::cli
