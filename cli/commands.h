#pragma once
// The subcommands of vorlandix-cli. Each takes the arguments after its own name and returns the
// process exit status: 0 success, 1 failure, 2 usage error (the caller prints the usage).
namespace vorlandix::cli {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

int RunInfo(int argc, char** argv);
int RunScan(int argc, char** argv);
int RunJoin(int argc, char** argv);

}  // namespace vorlandix::cli
