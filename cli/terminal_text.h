#pragma once
// Paths arrive in the system's own encoding: UTF-8 on Linux, the ANSI code page (932) on
// Windows. JSON wants UTF-8.
#include <string>

namespace vorlandix::cli {

std::string PathToUtf8(const char* path);

}  // namespace vorlandix::cli
