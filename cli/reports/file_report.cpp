/*
 * Renders the description of one WAV file as a line of text or as a JSON object. FormatSummary,
 * DurationSeconds and JsonSampleFields are the shared pieces, and the whole-line functions are
 * built from them. Both JSON entry points end in JsonRecord, which is what gives usable and
 * unusable files the same keys. Frames and durations rest on the bytes present in the file, not on
 * the size its header states.
 */
#include "cli/reports/file_report.h"

#include <cinttypes>
#include <cstdio>

#include "cli/reports/take_report.h"
#include "cli/reports/text/human_numbers.h"
#include "cli/reports/text/json.h"
#include "cli/terminal/terminal_text.h"
#include "wav/format/format_text.h"

namespace vorlandix::cli {
namespace {

// False for the problems that leave the container undetermined, so that JSON shows null there and
// not the field's default value. Later problems, such as a missing fmt chunk, still leave the
// container known.
bool KnowsContainer(const WavDescription& d) {
  return d.problem != WavProblem::kMissing && d.problem != WavProblem::kNotRegular &&
         d.problem != WavProblem::kUnreadable && d.problem != WavProblem::kTooManyOpen &&
         d.problem != WavProblem::kNotWave;
}

const char* KindName(SampleKind kind) {
  switch (kind) {
    case SampleKind::kPcm:
      return "pcm";
    case SampleKind::kFloat:
      return "float";
    // Gives null, which JsonOrNull writes as a bare JSON null and not as a quoted word.
    case SampleKind::kOther:
      break;
  }
  return nullptr;
}

// The data a record counts: the bytes the file holds of its data chunk.
uint64_t Frames(const WavDescription& d) {
  return FrameCount(d, d.dataPresent);
}

std::string JsonOrNull(const char* text) {
  return text == nullptr ? "null" : JsonString(text);
}

}  // namespace

std::string FormatSummary(const WavDescription& d) {
  const FmtChunk& fmt = d.fmt;
  std::string text;
  // When FormatText has no wording for the format, a plain form with the channel count takes over,
  // such as "48000Hz 32Bit 6 channels".
  if (!FormatText(fmt, &text)) {
    text = Printf("%dHz %dBit %u channels", static_cast<int32_t>(fmt.sampleRate),
                  int{fmt.bitsPerSample}, unsigned{fmt.channels});
  }
  if (d.fmt.kind == SampleKind::kFloat) {
    text += " float";
  }
  // Plain PCM in containers wider than its samples.
  const FmtChunk& f = d.fmt;
  // Bits rounded up to whole bytes: 20 bits give 27 / 8 = 3, and 24 bits give 31 / 8 = 3.
  const unsigned sampleBytes = (unsigned{f.bitsPerSample} + 7) / 8;
  // The channel test must come first, as it guards the divisions by zero channels. Stereo 24-bit
  // samples with a block align of 8 have 8 / 2 = 4 bytes each, more than 3, so " (24 bits in 4
  // bytes)" is added.
  if (f.channels != 0 && f.formatTag == kWaveFormatPcm && f.blockAlign % f.channels == 0 &&
      f.blockAlign / f.channels > sampleBytes) {
    text += Printf(" (%u bits in %u bytes)", unsigned{f.bitsPerSample},
                   static_cast<unsigned>(f.blockAlign / f.channels));
  }
  // Extensible files that agree on the common fields can still differ here.
  if (d.fmt.formatTag == kWaveFormatExtensible) {
    text += Printf(" extensible (%u valid bits, channel mask 0x%X)", unsigned{d.fmt.validBits},
                   unsigned{d.fmt.channelMask});
  }
  if (d.container != WavContainer::kRiff) {
    text = std::string(ContainerName(d.container)) + " " + text;
  }
  return text;
}

double DurationSeconds(const WavDescription& d) {
  // Without a rate the division would give infinity or NaN, which JSON cannot hold.
  return d.fmt.sampleRate == 0
             ? 0.0
             : static_cast<double>(Frames(d)) / static_cast<double>(d.fmt.sampleRate);
}

void NotePartialFrame(const std::string& path, const WavDescription& d, uint64_t whole,
                      Reporter& reporter) {
  // Files with a problem are passed over here. With 1003 data bytes and a block align of 4,
  // `whole` is 1000 and the warning speaks of 3 bytes.
  if (d.problem == WavProblem::kNone && whole != d.dataSize) {
    reporter.Warn(Msg::kPartialFrame, path.c_str(),
                  static_cast<unsigned long long>(d.dataSize - whole), unsigned{d.fmt.blockAlign});
  }
}

std::string JsonSampleFields(const WavDescription& d) {
  return Printf("\"channels\":%u,\"sampleRate\":%" PRIu32 ",\"bitsPerSample\":%u",
                unsigned{d.fmt.channels}, d.fmt.sampleRate, unsigned{d.fmt.bitsPerSample});
}

std::string TextLine(const std::string& path, const WavDescription& d, const Reporter& reporter) {
  // An unfinalized file still has a format and data worth showing, so it gets the full line with
  // the reason added at the end.
  if (d.problem != WavProblem::kNone && d.problem != WavProblem::kUnfinalized) {
    return path + ": " + reporter.Reason(d);
  }
  std::string line = path + ": " + FormatSummary(d) + ", " + Grouped(d.dataPresent) +
                     " data bytes at " + Grouped(static_cast<uint64_t>(d.dataOffset)) +
                     Printf(", %" PRIu64 " frames, %.3f s", Frames(d), DurationSeconds(d));
  if (d.problem == WavProblem::kUnfinalized) {
    line += " (" + reporter.Reason(d) + ")";
  }
  return line;
}

namespace {

// reason: null for a usable file.
std::string JsonRecord(const std::string& utf8Path, const WavDescription& d, const TakeFacts& facts,
                       const char* reason, bool knowsContainer) {
  std::string line = "{\"path\":" + JsonString(utf8Path);
  // Derived from the reason alone, so the two keys cannot contradict each other. An unfinalized
  // file has a reason and therefore counts as not usable here.
  line += Printf(",\"usable\":%s", reason == nullptr ? "true" : "false");
  line += ",\"reason\":" + JsonOrNull(reason);
  line += ",\"container\":" + JsonOrNull(knowsContainer ? ContainerName(d.container) : nullptr);
  line += ",\"sampleFormat\":" + JsonOrNull(KindName(d.fmt.kind));
  line +=
      Printf(",\"formatTag\":%u,\"channels\":%u,\"sampleRate\":%" PRIu32 ",\"byteRate\":%" PRIu32
             ",\"blockAlign\":%u,\"bitsPerSample\":%u,\"validBits\":%u,\"channelMask\":%" PRIu32,
             unsigned{d.fmt.formatTag}, unsigned{d.fmt.channels}, d.fmt.sampleRate, d.fmt.byteRate,
             unsigned{d.fmt.blockAlign}, unsigned{d.fmt.bitsPerSample}, unsigned{d.fmt.validBits},
             d.fmt.channelMask);
  line += Printf(",\"dataOffset\":%" PRId64 ",\"dataSize\":%" PRIu64 ",\"dataPresent\":%" PRIu64
                 ",\"frames\":%" PRIu64 ",\"duration\":%.6f",
                 d.dataOffset, d.dataSize, d.dataPresent, Frames(d), DurationSeconds(d));
  // The record so far ends without a comma, so the take's fields have to bring their own.
  return line + TakeJsonFields(facts, d) + "}";
}

}  // namespace

std::string JsonLine(const std::string& path, const WavDescription& d, const TakeFacts& facts) {
  // English whatever the user's language is, so that programs reading the JSON meet the same words
  // everywhere.
  Reporter english(Language::kEnglish, false);
  // Kept in a local because JsonRecord receives only a pointer into it. For a file without a
  // problem the text is dropped and null is passed.
  std::string reason = english.Reason(d, Reporter::Words::kOwn);
  return JsonRecord(PathToUtf8(path.c_str()), d, facts,
                    d.problem == WavProblem::kNone ? nullptr : reason.c_str(), KnowsContainer(d));
}

// The name is UTF-8 already and is not converted again. An empty description fills the remaining
// keys, and the container is declared unknown outright.
std::string UnheldJsonLine(const std::string& utf8Name) {
  Reporter english(Language::kEnglish, false);
  return JsonRecord(utf8Name, WavDescription{}, TakeFacts{},
                    english.Format(Msg::kReasonNameNotCp932).c_str(), false);
}

}  // namespace vorlandix::cli
