/*
 * Formats messages in the user's language and writes them to stderr. Error, Note and Warn collect
 * their variadic arguments and end in SayText, the one place that prints, so the progress bar is
 * cleared there for all of them. Format, Reason and Cause only return text, for use inside other
 * messages or records.
 */
#include "cli/reports/reporter.h"

#include <cstdio>
#include <vector>

#include "cli/reports/text/human_numbers.h"
#include "cli/terminal/progress_bar.h"

namespace vorlandix::cli {
namespace {

// The refusal callback is a plain function without a context argument, so the reporter it should
// use is kept here. It is null unless a RefusedLevelWarnings lives.
Reporter* levelReporter = nullptr;

void WarnOfRefusedLevel(const char* variable, const char* value) {
  levelReporter->Warn(Msg::kLevelRefused, variable, value, kCpuLevelNames);
}

}  // namespace

// Both the former reporter and the former callback are kept, so these objects can nest, provided
// that they end in the reverse order of their creation.
RefusedLevelWarnings::RefusedLevelWarnings(Reporter& reporter)
    : previousReporter_(levelReporter), previousReport_(SetRefusedLevelReport(WarnOfRefusedLevel)) {
  levelReporter = &reporter;
}

RefusedLevelWarnings::~RefusedLevelWarnings() {
  levelReporter = previousReporter_;
  SetRefusedLevelReport(previousReport_);
}

void Reporter::Error(Msg message, ...) {
  va_list args;
  va_start(args, message);
  Say(message, args);
  va_end(args);
}

void Reporter::Note(Msg message, ...) {
  if (quiet_) {
    return;
  }
  va_list args;
  va_start(args, message);
  Say(message, args);
  va_end(args);
}

void Reporter::Warn(Msg message, ...) {
  if (quiet_) {
    return;
  }
  va_list args;
  va_start(args, message);
  std::string text = FormatList(message, args);
  va_end(args);
  // The finished text goes in as an argument, not as a format, so a percent sign in a file name is
  // printed as it is.
  SayText(Format(Msg::kWarning, text.c_str()));
}

std::string Reporter::Format(Msg message, ...) const {
  va_list args;
  va_start(args, message);
  std::string text = FormatList(message, args);
  va_end(args);
  return text;
}

// The system's words are used only when asked for and not empty; otherwise the problem's own
// message is filled with the fields it needs. A message with placeholders needs its own case here,
// since the default passes no arguments.
std::string Reporter::Reason(const WavDescription& d, Words words) const {
  if (words == Words::kSystems && d.openError != 0) {
    std::string system = SystemErrorText({WriteFault::kOther, d.openError});
    if (!system.empty()) {
      return system;
    }
  }
  Msg reason = ReasonMessage(d.problem, d);
  switch (reason) {
    case Msg::kReasonUnsupportedTag:
      return Format(reason, unsigned{d.fmt.formatTag});
    case Msg::kReasonUnsupportedSubformat:
      return Format(reason, unsigned{d.fmt.subformatTag});
    case Msg::kReasonNoAudio:
      return Format(reason, unsigned{d.fmt.channels}, unsigned{d.fmt.sampleRate},
                    unsigned{d.fmt.blockAlign}, unsigned{d.fmt.bitsPerSample});
    case Msg::kReasonUnfinalized:
      // The second number is what the file really holds after the start of its data: a length of
      // 1044 with data at 44 gives 1000.
      return Format(reason, Grouped(d.dataSize).c_str(),
                    Grouped(static_cast<uint64_t>(d.fileLength - d.dataOffset)).c_str());
    default:
      return Format(reason);
  }
}

std::string Reporter::Cause(const WriteError& error, Msg otherwise) const {
  switch (error.fault) {
    case WriteFault::kDiskFull:
      return Format(Msg::kWriteDiskFull);
    case WriteFault::kReaderClosed:
      return Format(Msg::kWriteReaderClosed);
    case WriteFault::kNotAFile:
      return Format(Msg::kReasonNotRegular);
    case WriteFault::kOther:
      break;
  }
  std::string words = SystemErrorText(error);
  return words.empty() ? Format(otherwise) : words;
}

void Reporter::Say(Msg message, va_list args) {
  SayText(FormatList(message, args));
}

void Reporter::SayText(const std::string& text) {
  if (bar_ != nullptr) {
    bar_->Clear();
  }
  std::fprintf(stderr, "vorlandix-cli: %s\n", text.c_str());
}

std::string Reporter::FormatList(Msg message, va_list args) const {
  const char* format = MessageText(message, language_);
  // Measuring uses up a va_list, so it works on a copy and `args` stays fresh for the second pass.
  // The buffer has one more byte for the terminating null.
  va_list measure;
  va_copy(measure, args);
  int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  // An error or an empty result gives back the unformatted message text.
  if (length <= 0) {
    return format;
  }
  std::vector<char> text(static_cast<size_t>(length) + 1);
  std::vsnprintf(text.data(), text.size(), format, args);
  return text.data();
}

}  // namespace vorlandix::cli
