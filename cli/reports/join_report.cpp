/*
 * Prints what a join will do and what it did, and reports breaks in the recorder's clock between
 * neighbouring inputs. All of it reads a finished JoinPlan and changes nothing in it. The plan and
 * the result go to standard output, with one JSON object per line in JSON mode, while continuity
 * messages go through the Reporter. PrintResult describes the output file itself, so it has to run
 * after that file is complete under its final name.
 */
#include "cli/reports/join_report.h"

#include <cinttypes>
#include <cstdio>

#include "cli/reports/file_report.h"
#include "cli/reports/text/human_numbers.h"
#include "cli/reports/text/json.h"
#include "cli/terminal/terminal_text.h"
#include "wav/chunks/take_facts.h"

namespace vorlandix::cli {
namespace {

// mingw's printf checks know no %zu.
unsigned long long Count(size_t n) {
  return n;
}

// Uses the plan's rate for every input and for the output. A rate of 0 gives 0.0 and no division.
double Seconds(const JoinPlan& plan, uint64_t samples) {
  uint32_t rate = plan.format.fmt.sampleRate;
  return rate == 0 ? 0.0 : static_cast<double>(samples) / rate;
}

// The input's own description.
const WavDescription& EntryDescription(const JoinPlan& plan, size_t entry) {
  return plan.inputs[entry].description;
}

// The input's own format (its container included).
std::string EntryFormat(const JoinPlan& plan, size_t entry) {
  return FormatSummary(EntryDescription(plan, entry));
}

const TakeFacts& Facts(const JoinPlan& plan, size_t entry) {
  return plan.inputs[entry].facts;
}

// The timecode rate of an entry, or of the one before it when it gives none.
TimecodeRate RateNear(const JoinPlan& plan, size_t entry) {
  TimecodeRate rate = Facts(plan, entry).timecodeRate;
  // A numerator of 0 means that the entry gives no rate. The test for entry 0 keeps entry - 1 from
  // wrapping round to a huge index.
  if (rate.numerator == 0 && entry > 0) {
    rate = Facts(plan, entry - 1).timecodeRate;
  }
  return rate;
}

const char* ContinuityName(Continuity kind) {
  switch (kind) {
    case Continuity::kFirst:
      return "first";
    case Continuity::kContinuous:
      return "continuous";
    case Continuity::kGap:
      return "gap";
    case Continuity::kOverlap:
      return "overlap";
    case Continuity::kAtOnce:
      return "at-once";
    case Continuity::kOutOfRange:
      return "out-of-range";
    case Continuity::kUnknown:
      break;
  }
  return "unknown";
}

// Counts the input's recorded size in frames of the plan's format, not of the input's own
// description.
uint64_t EntryFrames(const JoinPlan& plan, size_t entry) {
  return FrameCount(plan.format, plan.inputs[entry].recordedSize);
}

// Empty when the input has no time reference; callers take an empty string as "no timecode".
std::string StartTimecode(const JoinPlan& plan, size_t entry) {
  const TakeFacts& facts = Facts(plan, entry);
  if (!facts.hasTimeReference) {
    return {};
  }
  return Timecode(facts.timeReference, plan.format.fmt.sampleRate, facts.timecodeRate);
}

const char* ContainerOf(const JoinPlan& plan) {
  return LayoutName(plan.output.layout);
}

std::string JsonOrNull(bool known, const std::string& text) {
  return known ? JsonString(text) : "null";
}

// One input as a JSON object. The index counts from 1, and keys without a value are written as
// null and not left out, so each input line has the same keys.
std::string JsonInput(const JoinPlan& plan, size_t i) {
  const TakeFacts& facts = Facts(plan, i);
  const Link& link = plan.inputs[i].continuity;
  std::string timecode = StartTimecode(plan, i);
  uint64_t frames = EntryFrames(plan, i);
  return Printf("{\"type\":\"input\",\"index\":%llu,\"path\":", Count(i + 1)) +
         JsonString(PathToUtf8(plan.inputs[i].path.c_str())) +
         ",\"format\":" + JsonString(EntryFormat(plan, i)) +
         ",\"container\":" + JsonString(ContainerName(EntryDescription(plan, i).container)) + "," +
         JsonSampleFields(EntryDescription(plan, i)) +
         Printf(",\"dataSize\":%" PRIu64 ",\"frames\":%" PRIu64 ",\"duration\":%.6f",
                plan.inputs[i].recordedSize, frames, Seconds(plan, frames)) +
         ",\"timeReference\":" +
         (facts.hasTimeReference ? Printf("%" PRIu64, facts.timeReference) : "null") +
         ",\"timecode\":" + JsonOrNull(!timecode.empty(), timecode) +
         ",\"continuity\":" + JsonString(ContinuityName(link.kind)) +
         Printf(",\"samples\":%" PRIu64 "}", link.samples);
}

std::string TextInput(const JoinPlan& plan, size_t i) {
  const TakeFacts& facts = Facts(plan, i);
  const Link& link = plan.inputs[i].continuity;
  uint64_t frames = EntryFrames(plan, i);
  std::string line = Printf("input %llu: %s: %s, %" PRIu64 " frames, %.3f s", Count(i + 1),
                            plan.inputs[i].path.c_str(), EntryFormat(plan, i).c_str(), frames,
                            Seconds(plan, frames));
  if (facts.hasTimeReference) {
    std::string timecode = StartTimecode(plan, i);
    line += Printf(", starts at %" PRIu64, facts.timeReference) +
            (timecode.empty() ? "" : " (" + timecode + ")");
  }
  line += std::string(", ") + ContinuityName(link.kind);
  // Only a gap or an overlap has a length to tell; for the other kinds the name says it all.
  if (link.kind == Continuity::kGap || link.kind == Continuity::kOverlap) {
    line +=
        Printf(" of %" PRIu64 " samples (", link.samples) + SpanText(plan, i, link.samples) + ")";
  }
  return line;
}

std::string MetadataFrom(const JoinPlan& plan) {
  // A negative index means that no input supplies the metadata. The empty string stands for that
  // and is printed as "none", or as null in JSON.
  return plan.metadataFrom < 0 ? std::string() : plan.inputs[plan.metadataFrom].path;
}

}  // namespace

// A length of time as seconds, followed by timecode where one can be formed. At 48000 Hz, 96000
// samples give "2.000 s".
std::string SpanText(const JoinPlan& plan, size_t entry, uint64_t samples) {
  std::string text = Printf("%.3f s", Seconds(plan, samples));
  std::string timecode = Timecode(samples, plan.format.fmt.sampleRate, RateNear(plan, entry));
  return timecode.empty() ? text : text + ", " + timecode;
}

// Goes through each neighbouring pair and only reports; stopping the join is left to the caller.
// With `refuse` set the findings are errors, otherwise warnings.
void ReportContinuity(const JoinPlan& plan, bool refuse, Reporter& reporter) {
  auto say = [&](Msg message, auto... args) {
    refuse ? reporter.Error(message, args...) : reporter.Warn(message, args...);
  };
  // Starts at 1 because each link describes an input's relation to the one before it.
  for (size_t i = 1; i < plan.inputs.size(); ++i) {
    const Link& link = plan.inputs[i].continuity;
    const char* before = plan.inputs[i - 1].path.c_str();
    const char* after = plan.inputs[i].path.c_str();
    auto samples = static_cast<unsigned long long>(link.samples);
    switch (link.kind) {
      case Continuity::kGap:
        say(Msg::kGap, before, after, samples, SpanText(plan, i, link.samples).c_str());
        break;
      case Continuity::kOverlap:
        say(Msg::kOverlap, before, after, samples, SpanText(plan, i, link.samples).c_str());
        break;
      case Continuity::kAtOnce:
        say(Msg::kRecordedAtOnce, before, after);
        break;
      case Continuity::kOutOfRange:
        // The figures are those of the earlier input, since it is its time reference plus its
        // frames that goes out of range.
        say(Msg::kTimeReferenceOutOfRange, before, after,
            static_cast<unsigned long long>(Facts(plan, i - 1).timeReference),
            static_cast<unsigned long long>(EntryFrames(plan, i - 1)));
        break;
      case Continuity::kUnknown:
        // Missing time references matter only when continuity was demanded; an ordinary join
        // passes over them silently.
        if (refuse) {
          // Names the earlier input if it lacks the time reference, else the later one, so one
          // message is given per pair even when both lack it.
          bool first = !Facts(plan, i - 1).hasTimeReference;
          reporter.Error(Msg::kNoTimeReference, first ? before : after, "--continuous");
        }
        break;
      case Continuity::kFirst:
      case Continuity::kContinuous:
        break;
    }
  }
}

// Writes the inputs in join order and then the output. Sizes of the output are the plan's
// estimate, and a total above the data limit is shown but does not stop the printing.
void PrintPlan(const JoinPlan& plan, const std::string& output, bool json) {
  for (size_t i = 0; i < plan.inputs.size(); ++i) {
    std::string line = json ? JsonInput(plan, i) : TextInput(plan, i);
    std::printf("%s\n", line.c_str());
  }
  uint64_t frames = FrameCount(plan.format, plan.estimatedDataSize);
  // With markers on, there is one cue point per input, at the frame where that input starts.
  const size_t cues = plan.markers ? plan.inputs.size() : 0;
  std::string metadata = MetadataFrom(plan);
  if (json) {
    std::string line =
        "{\"type\":\"output\",\"path\":" + JsonString(PathToUtf8(output.c_str())) +
        ",\"container\":" + JsonString(ContainerOf(plan)) + "," + JsonSampleFields(plan.format) +
        Printf(",\"dataSize\":%" PRIu64 ",\"frames\":%" PRIu64 ",\"duration\":%.6f,\"fits\":%s",
               plan.estimatedDataSize, frames, Seconds(plan, frames),
               plan.estimatedDataSize <= plan.output.dataLimit ? "true" : "false") +
        ",\"metadataFrom\":" + JsonOrNull(!metadata.empty(), PathToUtf8(metadata.c_str())) +
        ",\"cuePoints\":[";
    for (size_t i = 0; i < cues; ++i) {
      const PlannedInput& input = plan.inputs[i];
      // The comma goes before every element but the first, so an empty list stays a valid "[]".
      line += (i == 0 ? "{\"label\":" : ",{\"label\":") + JsonString(input.cueLabel) +
              Printf(",\"frame\":%" PRIu64 "}", input.startFrame);
    }
    std::printf("%s]}\n", line.c_str());
    return;
  }
  std::printf("output: %s: %s, %s data bytes, %" PRIu64 " frames, %.3f s%s\n", output.c_str(),
              ContainerOf(plan), Grouped(plan.estimatedDataSize).c_str(), frames,
              Seconds(plan, frames),
              plan.estimatedDataSize <= plan.output.dataLimit ? "" : " (too large for RIFF)");
  std::printf("metadata: %s\n", metadata.empty() ? "none" : ("from " + metadata).c_str());
  std::printf("cue points:%s\n", cues == 0 ? " none" : "");
  for (size_t i = 0; i < cues; ++i) {
    const PlannedInput& input = plan.inputs[i];
    std::printf("  %" PRIu64 " %s\n", input.startFrame, input.cueLabel.c_str());
  }
}

void PrintResult(const JoinPlan& plan, const std::string& output) {
  WavDescription written;
  // Reads the written file back, so format, size and frames are those on disk and not the plan's
  // estimates. Only the container's name and the number of inputs still come from the plan.
  DescribeWav(output.c_str(), &written);
  uint64_t frames = FrameCount(written, written.dataSize);
  // States "joined":true unconditionally, so this is to be called only after a join that
  // succeeded.
  std::string line =
      "{\"type\":\"result\",\"path\":" + JsonString(PathToUtf8(output.c_str())) +
      Printf(",\"joined\":true,\"inputs\":%llu,\"container\":", Count(plan.inputs.size())) +
      JsonString(ContainerOf(plan)) + "," + JsonSampleFields(written) +
      Printf(
          ",\"dataSize\":%" PRIu64 ",\"frames\":%" PRIu64 ",\"duration\":%.6f}", written.dataSize,
          frames,
          written.fmt.sampleRate == 0 ? 0.0 : static_cast<double>(frames) / written.fmt.sampleRate);
  std::printf("%s\n", line.c_str());
}

}  // namespace vorlandix::cli
