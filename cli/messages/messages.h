#pragma once
// Every text vorlandix-cli writes to stderr, in English and in Japanese, in one table. Messages
// are printf formats; the language follows the user's locale (LC_ALL, LC_MESSAGES, LANG on
// Linux; the user's interface language on Windows).
#include "wav/engine/join_services.h"
#include "wav/format/wav_description.h"

namespace vorlandix::cli {

enum class Msg {
  // usage
  kUnknownArgument,   // %s: the argument
  kUsageProblem,      // %s: the parser's own account
  kMissingArgument,   // %s: the option or operand
  kExclusiveOptions,  // %s and %s: the two options
  kNoCommand,
  kNoInputs,
  kNoInputsGiven,     // the lists named no file
  kBadChoice,         // %s: the option, %s: the value given, %s: the values it takes
  kFlagTakesNoValue,  // %s: the flag
  kUnknownCommand,    // %s: the name given, %s: the commands
  kDataToTerminal,    // -o - with standard output on a terminal
  // reasons a file is not usable (%s: the format tag or subformat where it matters)
  kReasonMissing,
  kReasonNotRegular,
  kReasonUnreadable,
  kReasonTooManyOpen,
  kReasonNameNotCp932,
  kReasonNotWave,
  kReasonNoDs64,
  kReasonNoFormat,
  kReasonFormatTooShort,
  kReasonUnsupportedTag,        // %u: the tag
  kReasonUnsupportedSubformat,  // %u: the subformat's tag
  kReasonNoData,
  kReasonChunkPastEnd,
  kReasonFormatAfterData,
  kReasonNoAudio,      // %u channels, %u Hz, block align %u, %u bits
  kReasonUnfinalized,  // %s: the bytes stated, %s: the bytes present
  // per file, %s: its name
  kNotUsable,         // %s: name, %s: reason
  kNameNotCp932,      // %s: the name with the characters code page 932 lacks as U+XXXX
  kNamesLeftOut,      // %s: the folder, %zu: how many of its names code page 932 cannot hold
  kPathTooLong,       // %s: name, %u: the limit
  kFormatMismatch,    // %s: name, %s: its format, %s: first name, %s: its format
  kListUnreadable,    // %s: the list's name, %s: the system's account of why
  kListNulByte,       // %s: the list's name, %zu: the line
  kFolderUnreadable,  // %s: the folder, %s: the system's account of why
  kFolderMissing,     // %s: the folder
  kNotAFolder,        // %s: the name
  kUnfinalizedHint,   // nothing: how to join such files anyway
  kCueTooFar,         // %s: name, %llu: the frame it would start at
  kPartialFrame,      // %s: name, %llu: the bytes left out, %u: the block align
  kMetadataLeftOut,   // %s: name, %s: the chunk, %s: its size, %s: the limit (in bytes)
  kOutOfMemory,
  kLevelRefused,  // %s: the variable, %s: its value, %s: the levels it accepts
  // continuity on the recorder's clock, %s and %s: the input before and the one after
  kGap,                      // %llu: samples, %s: their length in seconds (and timecode)
  kOverlap,                  // %llu: samples, %s: their length in seconds (and timecode)
  kTimeReferenceOutOfRange,  // %llu: the first's time reference, %llu: its frames
  kRecordedAtOnce,           // nothing more: the tracks of one take, with a pointer to merge
  kNoTimeReference,          // %s: name, %s: the option that needs one
  kNotContinuous,
  // the join's endings
  kFewerThanTwo,
  kOutputOpenFailed,     // %s: output, %s: why
  kOutputExists,         // %s: output
  kOutputIsAnInput,      // %s: output
  kOutputFolderRefuses,  // %s: output
  kOutputOwnersOnly,     // %s: output
  kTooLarge,
  kHeaderWriteFailed,  // %s: output, %s: why
  kInputChanged,       // %s: the input
  kTooManyOpenFiles,   // %s: the input
  kInputDataBroken,    // %s: the input
  kDataWriteFailed,    // %s: output, %s: why
  // why a write, create or rename failed, where the system's own words do not say it better
  kWriteDiskFull,
  kWriteReaderClosed,
  kWriteNoReason,
  kCreateNoReason,
  kCompleted,  // %zu: inputs, %s: output, %s: container
  kCopied,     // %s: the one input, %s: output, %s: container
  // merge
  kMergeFewerThanTwo,
  kMergeTooManyInputs,    // %zu: inputs, %d: the files the merge may hold open, %d: the limit
  kRateDiffers,           // %s: name, %u: its rate, %s: first name, %u: its rate
  kSamplesDiffer,         // %s: name, %s: its samples, %s: first name, %s: its samples
  kSampleText,            // %u: valid bits, %s: PCM or float, %u: bytes per sample
  kFramesDiffer,          // %s: name, %llu: its frames, %s: first name, %llu: its frames
  kFrameTooLarge,         // %llu: the merged frame's bytes
  kByteRateTooLarge,      // %llu: the merged bytes a second
  kFileSetIncomplete,     // %s: the family, %u: the set's files, %llu: those given, %s: theirs
  kOtherFamily,           // %s: name, %s: its family, %s: the family, %s: the name giving it
  kSameSetIndex,          // %s and %s: the names, %s: the index, %s: the family
  kSameTrack,             // %s and %s: the names, %s: the track (kTrackNamed or kTrackChannel)
  kTrackNamed,            // %s: the track's name
  kTrackChannel,          // %s: the recorder channel's index
  kTimeReferenceDiffers,  // %s: name, %llu: its time reference, %s: first name, %llu: its own
  kNoSetIndex,            // %s: name
  kMerged,                // %zu: inputs, %s: output, %u: channels, %s: container
  // what every warning begins with
  kWarning,  // %s: the warning
  // split (%s %s: the option and the value given)
  kSplitOneInput,            // %zu: the inputs given
  kSplitNeedsWay,            // nothing: the options that say where to split
  kSplitBadTime,             // %s %s
  kSplitInsideFrame,         // %s %s, %u: the sample rate
  kSplitNoTimecodeRate,      // %s %s, %s: the input
  kSplitOutsideFile,         // %s %s, %llu: the input's frames
  kSplitOutOfOrder,          // %s %s
  kSplitNoLength,            // %s %s
  kSplitBadSize,             // %s: the value
  kSplitSizeTooSmall,        // %s: the value
  kSplitBadTracks,           // %s: the value, %u: the input's channels
  kSplitNoCues,              // %s: the input
  kSplitNamesClash,          // %s: the name
  kSplitTrackNeedsChannels,  // nothing
  kSplitToStream,            // nothing
  kSplitDone,                // %s: the input, %zu: the parts
  kCount                     // not a message: the number of messages
};

enum class Language { kEnglish, kJapanese };

// The user's language, from the environment or the system.
Language UserLanguage();
const char* MessageText(Msg message, Language language);

// The message for a file the command line cannot use, and for a join's ending.
Msg ReasonMessage(WavProblem problem, const WavDescription& description);
Msg JoinEndingMessage(JoinMessage message);

}  // namespace vorlandix::cli
