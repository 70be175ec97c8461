#pragma once
// The subcommands of vorlandix-cli. Each returns the process exit status: 0 success, 1 failure,
// 2 a usage error.
#include "cli/commands/arguments.h"
#include "cli/reports/reporter.h"

namespace vorlandix::cli {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

int RunInfo(const Options& options, Reporter& reporter);
int RunScan(const Options& options, Reporter& reporter);
int RunJoin(const Options& options, Reporter& reporter);
int RunMerge(const Options& options, Reporter& reporter);
int RunSplit(const Options& options, Reporter& reporter);

}  // namespace vorlandix::cli
