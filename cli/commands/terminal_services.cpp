#include "cli/commands/terminal_services.h"

#include "cli/terminal/interrupt.h"

namespace vorlandix::cli {

void TerminalServices::ShowMessage(JoinMessage message, const std::string& subject) {
  if (Interrupted()) {
    return;  // the interruption ends the join, whatever it met since
  }
  if (message == JoinMessage::kCompleted) {
    completed_();
    return;
  }
  // A stream's name is the user's "-", which the engine never asks for.
  const std::string& about = subject.empty() ? options_.output : subject;
  reporter_.Error(JoinEndingMessage(message), about.c_str());
}

bool TerminalServices::ConfirmOverwrite() {
  if (!options_.force) {
    reporter_.Error(Msg::kOutputExists, options_.output.c_str());
  }
  return options_.force;
}

}  // namespace vorlandix::cli
