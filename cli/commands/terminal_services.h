#pragma once
// What join and merge answer their writer with on a terminal: the output named by -o, a
// replacement only with --force, messages on stderr, a progress bar.
#include <functional>
#include <string>

#include "cli/commands/arguments.h"
#include "cli/reports/reporter.h"
#include "cli/terminal/progress_bar.h"
#include "wav/engine/join_services.h"

namespace vorlandix::cli {

class TerminalServices final : public JoinServices {
 public:
  // `completed` tells the user what was written, once it is in place.
  TerminalServices(const Options& options, Reporter& reporter, ProgressBar& bar,
                   std::function<void()> completed)
      : options_(options), reporter_(reporter), bar_(bar), completed_(std::move(completed)) {}

  bool AskOutputPath(std::string* path) override {
    *path = options_.output;
    return true;
  }
  void ShowMessage(JoinMessage message, const std::string& subject) override;
  // The message names the cause: a full disk, a reader that closed the output, a name that
  // leads to no file, or the system's own words.
  void ShowFailure(JoinMessage message, const std::string& subject,
                   const WriteError& cause) override;
  // Without --force the answer is No, and the user hears how to say yes.
  bool ConfirmOverwrite() override;
  void SetProgress(int) override {}
  void AfterBlock(uint64_t copied) override { bar_.Update(copied); }

 private:
  std::string About(const std::string& subject) const;

  const Options& options_;
  Reporter& reporter_;
  ProgressBar& bar_;
  std::function<void()> completed_;
};

}  // namespace vorlandix::cli
