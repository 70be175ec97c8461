#include "cli/commands/terminal_services.h"

#include "cli/terminal/interrupt.h"

namespace vorlandix::cli {

namespace {

std::string CauseText(const WriteError& error, const Reporter& reporter) {
  switch (error.fault) {
    case WriteFault::kDiskFull:
      return reporter.Format(Msg::kWriteDiskFull);
    case WriteFault::kReaderClosed:
      return reporter.Format(Msg::kWriteReaderClosed);
    case WriteFault::kOther:
      break;
  }
  std::string words = SystemErrorText(error);
  return words.empty() ? reporter.Format(Msg::kWriteNoReason) : words;
}

bool IsWriteFailure(JoinMessage message) {
  return message == JoinMessage::kHeaderWriteFailed || message == JoinMessage::kDataWriteFailed;
}

}  // namespace

void TerminalServices::ShowMessage(JoinMessage message, const std::string& subject) {
  if (Interrupted()) {
    return;  // the interruption ends the join, whatever it met since
  }
  if (message == JoinMessage::kCompleted) {
    completed_();
    return;
  }
  if (IsWriteFailure(message)) {
    ShowWriteFailure(message, subject, WriteError{});
    return;
  }
  reporter_.Error(JoinEndingMessage(message), About(subject).c_str());
}

void TerminalServices::ShowWriteFailure(JoinMessage message, const std::string& subject,
                                        const WriteError& error) {
  if (Interrupted()) {
    return;
  }
  reporter_.Error(JoinEndingMessage(message), About(subject).c_str(),
                  CauseText(error, reporter_).c_str());
}

// A stream's name is the user's "-", which the engine never asks for.
std::string TerminalServices::About(const std::string& subject) const {
  return subject.empty() ? options_.output : subject;
}

bool TerminalServices::ConfirmOverwrite() {
  if (!options_.force) {
    reporter_.Error(Msg::kOutputExists, options_.output.c_str());
  }
  return options_.force;
}

}  // namespace vorlandix::cli
