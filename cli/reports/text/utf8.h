#pragma once
// UTF-8 as the command line writes it into JSON records and cue labels, whatever bytes a native
// name holds.
#include <cstddef>
#include <string>

namespace vorlandix::cli {

// Length of the valid UTF-8 sequence at text[i], or 0 when the byte there does not start one.
// Overlong forms, surrogates and code points beyond U+10FFFF are invalid.
size_t Utf8SequenceLength(const std::string& text, size_t i);

// The text with each byte that is no part of a valid UTF-8 sequence shown as U+FFFD.
std::string ValidUtf8(const std::string& text);

}  // namespace vorlandix::cli
