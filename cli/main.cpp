// vorlandix-cli: the joiner's core from a terminal.
#include <cstdio>
#include <cstring>

#include "cli/commands.h"

namespace {

constexpr char kUsage[] =
    "usage: vorlandix-cli COMMAND [ARGS...]\n"
    "\n"
    "commands:\n"
    "  info [--json] FILE...   show each file's format and where its sample data lie\n"
    "  scan DIR [--json]       list the usable *.wav files of a folder and their data sizes\n"
    "  join -o OUT [--force] FILE...\n"
    "                          join the files, in order, into OUT; they must share rate,\n"
    "                          channels and bit depth. An existing OUT is replaced only with\n"
    "                          --force, and only once the join is complete\n"
    "\n"
    "Exit status: 0 on success, 1 when a file is not usable or a command fails, 2 for a\n"
    "usage error. join exits 0 only when the output is complete.\n";

struct Command {
  const char* name;
  int (*run)(int argc, char** argv);
};

constexpr Command kCommands[] = {
    {"info", vorlandix::cli::RunInfo},
    {"scan", vorlandix::cli::RunScan},
    {"join", vorlandix::cli::RunJoin},
};

bool IsHelp(const char* arg) {
  return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0 ||
         std::strcmp(arg, "help") == 0;
}

int UsageError() {
  std::fputs(kUsage, stderr);
  return vorlandix::cli::kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    return UsageError();
  }
  if (IsHelp(argv[1])) {
    std::fputs(kUsage, stdout);
    return vorlandix::cli::kExitOk;
  }
  for (const Command& command : kCommands) {
    if (std::strcmp(argv[1], command.name) != 0) {
      continue;
    }
    if (argc > 2 && IsHelp(argv[2])) {
      std::fputs(kUsage, stdout);
      return vorlandix::cli::kExitOk;
    }
    int status = command.run(argc - 2, argv + 2);
    return status == vorlandix::cli::kExitUsage ? UsageError() : status;
  }
  return UsageError();
}
