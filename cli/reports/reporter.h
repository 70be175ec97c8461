#pragma once
// Where vorlandix-cli's messages go: stderr, each line prefixed "vorlandix-cli: ", in the
// user's language. -q silences everything but errors.
#include <cstdarg>
#include <string>

#include "cli/messages/messages.h"
#include "support/cpu/cpu_levels.h"
#include "support/io/write_error.h"

namespace vorlandix::cli {

class ProgressBar;

class Reporter {
 public:
  Reporter(Language language, bool quiet) : language_(language), quiet_(quiet) {}

  void Error(Msg message, ...);
  void Note(Msg message, ...);
  // A note that something may be wrong: "warning: " (in the user's language) and the message.
  void Warn(Msg message, ...);
  // The message's text with its arguments, for use inside another message or a record.
  std::string Format(Msg message, ...) const;
  // The reason a description gives for not using its file: for a file that could not be
  // opened, the system's own words where it gave an error (Words::kSystems), or the program's
  // fixed text, which JSON records keep whatever the system (Words::kOwn).
  enum class Words { kSystems, kOwn };
  std::string Reason(const WavDescription& description, Words words = Words::kSystems) const;
  // Why a write, create or rename failed: a full disk, a reader that closed the output, a name
  // that leads to a FIFO or device, or the system's own words; `otherwise` where the system
  // gave no error.
  std::string Cause(const WriteError& error, Msg otherwise) const;

  // A bar on the terminal is taken off its line before a message is printed.
  void SetProgressBar(ProgressBar* bar) { bar_ = bar; }
  bool quiet() const { return quiet_; }

 private:
  void Say(Msg message, va_list args);
  void SayText(const std::string& text);
  std::string FormatList(Msg message, va_list args) const;

  Language language_;
  bool quiet_;
  ProgressBar* bar_ = nullptr;
};

// While one lives, a chooser of vector code that refuses its variable's value (see
// support/cpu/cpu_levels.h) says so through the reporter, as a warning in the user's language.
class RefusedLevelWarnings {
 public:
  explicit RefusedLevelWarnings(Reporter& reporter);
  ~RefusedLevelWarnings();
  RefusedLevelWarnings(const RefusedLevelWarnings&) = delete;
  RefusedLevelWarnings& operator=(const RefusedLevelWarnings&) = delete;

 private:
  Reporter* previousReporter_;
  RefusedLevelReport previousReport_;
};

}  // namespace vorlandix::cli
