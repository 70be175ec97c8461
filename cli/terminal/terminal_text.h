#pragma once
// Paths arrive in the system's own encoding: UTF-8 on Linux, the ANSI code page (932) on
// Windows. JSON wants UTF-8.
#include <cstdio>
#include <string>

namespace vorlandix::cli {

std::string PathToUtf8(const char* path);

// Whether the stream goes to a terminal, which may show a progress bar.
bool IsTerminal(std::FILE* stream);

}  // namespace vorlandix::cli
