#pragma once
// Every text the program shows the user, in one table. The sources hold them in UTF-8; the
// Windows build compiles them to code page 932, the system's own, for its ANSI interfaces.
#include "wav/engine/join_services.h"

namespace vorlandix {

enum class TextId {
  kSizeText,  // a printf format taking the estimated data size as a uint64_t
  kFormatMismatch,
  kFewerThanTwoEntries,
  kNoOutputPath,
  kOutputOpenFailed,
  kOverwriteQuestion,
  kOverwriteTitle,
  kOutputIsAnInput,
  kTooLarge,
  kHeaderWriteFailed,
  kInputChanged,
  kInputDataBroken,
  kDataWriteFailed,
  kCompleted,
  kCount  // not a text: the number of texts
};

const char* Text(TextId id);
// The text the join shows for one of its messages.
const char* JoinText(JoinMessage message);

}  // namespace vorlandix
