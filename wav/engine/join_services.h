#pragma once
// What the join needs from the window that started it. The dialog answers with its save dialog,
// message boxes and progress bar; the command line with its arguments and the terminal; tests
// with a recorder.
#include <cstdint>
#include <string>

#include "support/io/write_error.h"

namespace vorlandix {

// Every message the join shows. The texts live with the rest of the program's texts.
enum class JoinMessage {
  kFewerThanTwoEntries,
  kNoOutputPath,
  kOutputOpenFailed,
  kOutputIsAnInput,
  kOutputFolderRefuses,  // an existing output's folder admits no new file to replace it with
  kOutputOwnersOnly,     // an existing output's folder lets only its owner replace it
  kTooLarge,
  kHeaderWriteFailed,
  kInputChanged,
  kTooManyOpenFiles,  // an input cannot be opened: as many files are open as the system allows
  kInputDataBroken,
  kDataWriteFailed,
  kCompleted,
  kCount  // not a message: the number of messages
};

class JoinServices {
 public:
  virtual ~JoinServices() = default;
  // Asks for the output's name; false when the user gave none.
  virtual bool AskOutputPath(std::string* path) = 0;
  // Shows a message and returns once the user has seen it. subject is the file it is about: the
  // entry's path for kInputChanged, kTooManyOpenFiles and kInputDataBroken, the output's name
  // for every other message once it was asked for, empty before.
  virtual void ShowMessage(JoinMessage message, const std::string& subject) = 0;
  // The same for a failure the system gave a cause for, with the system's error: a write into
  // the output (kHeaderWriteFailed, kDataWriteFailed), or the output that could not be created
  // or named (kOutputOpenFailed). The dialog's texts leave the cause out.
  virtual void ShowFailure(JoinMessage message, const std::string& subject,
                           const WriteError& /*cause*/) {
    ShowMessage(message, subject);
  }
  // The output's name already exists: true to replace that file, false to stop.
  virtual bool ConfirmOverwrite() = 0;
  // The progress bar's position, 0 to 65535.
  virtual void SetProgress(int position) = 0;
  // Runs after every block that was copied in full; copied counts the data bytes in the output
  // so far. The dialog repaints and sleeps here.
  virtual void AfterBlock(uint64_t copied) = 0;
};

}  // namespace vorlandix
