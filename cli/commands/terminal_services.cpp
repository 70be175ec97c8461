#include "cli/commands/terminal_services.h"

#include "cli/terminal/interrupt.h"

namespace vorlandix::cli {

namespace {

// The messages that end in their cause, and what they say where the system gave none.
bool TakesCause(JoinMessage message) {
  return message == JoinMessage::kHeaderWriteFailed || message == JoinMessage::kDataWriteFailed ||
         message == JoinMessage::kOutputOpenFailed || message == JoinMessage::kNoOutputPath;
}

Msg NoCauseText(JoinMessage message) {
  return message == JoinMessage::kHeaderWriteFailed || message == JoinMessage::kDataWriteFailed
             ? Msg::kWriteNoReason
             : Msg::kCreateNoReason;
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
  if (TakesCause(message)) {
    ShowFailure(message, subject, WriteError{});
    return;
  }
  reporter_.Error(JoinEndingMessage(message), About(subject).c_str());
}

void TerminalServices::ShowFailure(JoinMessage message, const std::string& subject,
                                   const WriteError& cause) {
  if (Interrupted()) {
    return;
  }
  reporter_.Error(JoinEndingMessage(message), About(subject).c_str(),
                  reporter_.Cause(cause, NoCauseText(message)).c_str());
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
