#include "cli/terminal_services.h"

#include "cli/interrupt.h"

namespace vorlandix::cli {

void TerminalServices::ShowMessage(JoinMessage message) {
  if (Interrupted()) {
    return;  // the interruption ends the join, whatever it met since
  }
  if (message == JoinMessage::kCompleted) {
    completed_();
    return;
  }
  reporter_.Error(JoinEndingMessage(message), options_.output.c_str());
}

bool TerminalServices::ConfirmOverwrite() {
  if (!options_.force) {
    reporter_.Error(Msg::kOutputExists, options_.output.c_str());
  }
  return options_.force;
}

}  // namespace vorlandix::cli
