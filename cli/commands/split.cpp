// vorlandix-cli split (--channels | --tracks LIST | --at T,... | --at-cues | --every D |
// --max-size S) [-o PATTERN] [-f] [-n] [--json] [--no-metadata] IN: the tracks of a take, or
// its segments in time, each in a file of its own. Every option and every name is checked
// before anything is written; the plan, made in wav/, says what each part holds, and the split
// writer names all the parts together or none.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cli/commands/commands.h"
#include "cli/commands/inputs.h"
#include "cli/commands/terminal_services.h"
#include "cli/reports/split_report.h"
#include "cli/terminal/progress_bar.h"
#include "support/files/file_io.h"
#include "support/files/file_names.h"
#include "support/io/fast_copier.h"
#include "support/io/write_error.h"
#include "wav/chunks/metadata_chunks.h"
#include "wav/engine/split.h"
#include "wav/plan/split/split_values.h"

namespace vorlandix::cli {
namespace {

// Splits on every comma and keeps empty fields: "1,,2" gives "1", "" and "2", and an empty text
// gives one empty field. The result therefore has at least one entry, and it is left to the
// caller's parser to refuse an empty one.
std::vector<std::string> CommaFields(const std::string& text) {
  std::vector<std::string> fields;
  size_t start = 0;
  // The loop's step searches from start, which the body has just moved past the comma; searching
  // from at would find the same comma again.
  for (size_t at = text.find(','); at != std::string::npos; at = text.find(',', start)) {
    fields.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  fields.push_back(text.substr(start));
  return fields;
}

// The input, with what its parts keep. False, after saying why, when it cannot be split.
bool DescribeSource(const std::string& name, const Options& options, Reporter& reporter,
                    SplitSource* source) {
  source->path = name;
  WavDescription& d = source->description;
  DescribeWav(name.c_str(), &d);
  if (!JoinableFile(d, false)) {
    reporter.Error(Msg::kNotUsable, name.c_str(), reporter.Reason(d).c_str());
    return false;
  }
  // The facts are read even with --no-metadata, because Position needs their timecode rate to turn
  // a time into frames.
  std::optional<TakeFacts> facts = ReadTakeFactsOf(name.c_str(), d);
  bool read = facts.has_value();
  if (read) {
    source->facts = *facts;
  }
  if (read && !options.split.noMetadata) {
    std::optional<KeptMetadata> metadata = ReadMetadataChunksOf(name.c_str(), d);
    read = metadata.has_value();
    if (read) {
      source->metadata = metadata->chunks;
      // A chunk that was left out costs a warning only; the split goes on with the chunks that
      // were kept.
      for (const LeftOutChunk& chunk : metadata->leftOut) {
        reporter.Warn(Msg::kMetadataLeftOut, name.c_str(), MetadataChunkName(chunk.kind),
                      static_cast<unsigned long long>(chunk.size), unsigned{kMaxKeptChunkBody});
      }
    }
    int fd = FileOpen(name.c_str(), ReadOnly::kYes);
    FileSource file(fd, 0, d.fileLength);
    read = read && fd != 0 && ReadCuePoints(file, d, &source->cues);
    if (fd != 0) {
      FileClose(fd);
    }
  }
  if (!read) {
    reporter.Error(Msg::kNotUsable, name.c_str(), reporter.Format(Msg::kReasonUnreadable).c_str());
    return false;
  }
  return true;
}

// A channel's number: digits only, 1 to channels.
bool ChannelNumber(const std::string& text, uint16_t channels, uint16_t* number) {
  // Five digits are enough for the largest 16-bit number, 65535, and the limit also keeps
  // std::stoul from throwing on a long run of digits.
  if (text.empty() || text.size() > 5 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  unsigned long value = std::stoul(text);
  *number = static_cast<uint16_t>(value);
  // The test uses the wide value, not *number: 99999 would be cut down to 34463 in 16 bits and
  // could pass for a channel. On false, *number may hold such a remainder and must not be used.
  return value >= 1 && value <= channels;
}

// "1-2,3,4": channels counted from 1, a range from its first to its last.
bool ParseGroups(const std::string& text, uint16_t channels, std::vector<ChannelGroup>* groups) {
  // Groups keep the order of the list, and repeated or overlapping ones are accepted. On false,
  // groups may already hold the fields before the bad one, so the caller must drop it.
  for (const std::string& field : CommaFields(text)) {
    size_t dash = field.find('-');
    uint16_t first = 0;
    uint16_t last = 0;
    // Without a dash, substr(0, npos) is the whole field, so "3" is read as both first and last.
    // In "1-2-3" the part after the first dash is "2-3", which fails the digits test, as do the
    // empty halves of "-2" and "2-".
    if (!ChannelNumber(field.substr(0, dash), channels, &first) ||
        !ChannelNumber(dash == std::string::npos ? field : field.substr(dash + 1), channels,
                       &last) ||
        first > last) {
      return false;
    }
    // Channels are stored from 0 with a count: "3-4" becomes {2, 2}, and "3" alone becomes {2, 1}.
    groups->push_back({static_cast<uint16_t>(first - 1), static_cast<uint16_t>(last - first + 1)});
  }
  return true;
}

// One time of --at or --every in frames; false after naming the value.
bool Position(const char* option, const std::string& value, const SplitSource& source,
              Reporter& reporter, uint64_t* frames) {
  const uint32_t rate = source.description.fmt.sampleRate;
  switch (ParseFramePosition(value, rate, source.facts.timecodeRate, frames)) {
    case TimeFault::kNone:
      return true;
    case TimeFault::kSyntax:
      reporter.Error(Msg::kSplitBadTime, option, value.c_str());
      break;
    case TimeFault::kInsideFrame:
      reporter.Error(Msg::kSplitInsideFrame, option, value.c_str(), unsigned{rate});
      break;
    case TimeFault::kNoTimecodeRate:
      reporter.Error(Msg::kSplitNoTimecodeRate, option, value.c_str(), source.path.c_str());
      break;
  }
  return false;
}

// Turns the list into cuts, each the frame where a new part begins. They must rise strictly and
// lie inside the file, so that no part is empty; the first value that breaks this ends the parse
// with its own message.
bool CutsAt(const std::string& list, const SplitSource& source, Reporter& reporter,
            std::vector<uint64_t>* cuts) {
  const uint64_t frames = SourceFrames(source);
  for (const std::string& value : CommaFields(list)) {
    uint64_t cut = 0;
    if (!Position("--at", value, source, reporter, &cut)) {
      return false;
    }
    // In a file of 1000 frames a cut may be 1 to 999: 0 would leave nothing before it, 1000
    // nothing after it.
    if (cut == 0 || cut >= frames) {
      reporter.Error(Msg::kSplitOutsideFile, "--at", value.c_str(),
                     static_cast<unsigned long long>(frames));
      return false;
    }
    if (!cuts->empty() && cut <= cuts->back()) {
      reporter.Error(Msg::kSplitOutOfOrder, "--at", value.c_str());
      return false;
    }
    cuts->push_back(cut);
  }
  return true;
}

// Unlike the times of --at, cues that cannot be cuts are passed over in silence: one at frame 0,
// one at or past the end, or one not beyond the last cut taken. With 100 frames, cues at 0, 30, 30
// and 100 give the single cut 30. It is an error only when no cut is left.
bool CutsAtCues(const SplitSource& source, Reporter& reporter, std::vector<uint64_t>* cuts) {
  const uint64_t frames = SourceFrames(source);
  for (const CuePoint& cue : source.cues) {
    if (cue.frame > 0 && cue.frame < frames && (cuts->empty() || cue.frame > cuts->back())) {
      cuts->push_back(cue.frame);
    }
  }
  if (cuts->empty()) {
    reporter.Error(Msg::kSplitNoCues, source.path.c_str());
    return false;
  }
  return true;
}

// Cuts at each multiple of the length that lies inside the file, so the last part may be shorter:
// 10 frames by 4 give cuts at 4 and 8, hence parts of 4, 4 and 2. A length of the whole file or
// more gives no cuts and still succeeds.
bool CutsEvery(const std::string& value, const SplitSource& source, Reporter& reporter,
               std::vector<uint64_t>* cuts) {
  uint64_t length = 0;
  if (!Position("--every", value, source, reporter, &length)) {
    return false;
  }
  // A zero length must be refused here, since the loop below would never advance.
  if (length == 0) {
    reporter.Error(Msg::kSplitNoLength, "--every", value.c_str());
    return false;
  }
  for (uint64_t cut = length; cut < SourceFrames(source); cut += length) {
    cuts->push_back(cut);
  }
  return true;
}

// The cuts themselves come from CutsUnderSize; its refusal is reported as a size too small, apart
// from a value that cannot be parsed.
bool CutsUnder(const std::string& value, const SplitSource& source, Reporter& reporter,
               std::vector<uint64_t>* cuts) {
  uint64_t size = 0;
  if (!ParseByteSize(value, &size)) {
    reporter.Error(Msg::kSplitBadSize, value.c_str());
    return false;
  }
  if (!CutsUnderSize(source, size, cuts)) {
    reporter.Error(Msg::kSplitSizeTooSmall, value.c_str());
    return false;
  }
  return true;
}

// Chooses between the two kinds of split: by channels, where each group becomes a part, or in
// time, where the cuts do. The helper that fails has already told the user why, except for
// ParseGroups, whose failure is reported here.
bool MakePlan(const SplitSource& source, const SplitOptions& split, Reporter& reporter,
              SplitPlan* plan) {
  const uint16_t channels = source.description.fmt.channels;
  if (split.channels || !split.tracks.empty()) {
    std::vector<ChannelGroup> groups;
    if (split.channels) {
      for (uint16_t c = 0; c < channels; ++c) {
        groups.push_back({c, 1});
      }
    } else if (!ParseGroups(split.tracks, channels, &groups)) {
      reporter.Error(Msg::kSplitBadTracks, split.tracks.c_str(), unsigned{channels});
      return false;
    }
    PlanChannelSplit(source, groups, plan);
    return true;
  }
  std::vector<uint64_t> cuts;
  // The first option that is set decides, and --max-size is what remains when the others are not.
  bool cut = !split.at.empty()      ? CutsAt(split.at, source, reporter, &cuts)
             : split.atCues         ? CutsAtCues(source, reporter, &cuts)
             : !split.every.empty() ? CutsEvery(split.every, source, reporter, &cuts)
                                    : CutsUnder(split.maxSize, source, reporter, &cuts);
  if (cut) {
    PlanSegmentSplit(source, cuts, plan);
  }
  return cut;
}

// Each part's name from the pattern: by default beside the input, "{name}_{n}" and the input's
// extension, as a recorder names the files of a take's tracks.
void NameParts(const std::string& pattern, SplitPlan* plan) {
  const std::string& input = plan->source.path;
  std::string base = input.substr(input.size() - NameBytes(input));
  size_t dot = base.rfind('.');
  // A dot in first place does not start an extension: ".take" is all stem and gets ".wav", as
  // "take" does, while "a.b.wav" splits into "a.b" and ".wav".
  std::string stem = dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
  std::string extension = stem.size() == base.size() ? std::string(".wav") : base.substr(dot);
  std::string chosen = pattern.empty() ? SiblingPath(input, "{name}_{n}" + extension) : pattern;
  for (size_t i = 0; i < plan->parts.size(); ++i) {
    SplitPart& part = plan->parts[i];
    // Parts count from 1. PartName is also given their total, so the plan must be complete before
    // names are made.
    part.path = PartName(chosen, stem, i + 1, plan->parts.size(), part.trackName);
  }
}

// Every name is free, or a file that --force may replace, and none is the input or another
// part's; each name that is not is said.
bool CheckNames(const SplitPlan& plan, bool force, Reporter& reporter) {
  bool usable = true;
  std::set<std::string> seen;
  FileIdentity input{};
  bool inputKnown = GetFileIdentity(plan.source.path.c_str(), &input);
  for (const SplitPart& part : plan.parts) {
    const char* name = part.path.c_str();
    // A clash between two parts ends the check at once; the refusals below only clear usable, so
    // that one run tells of all of them.
    if (!seen.insert(part.path).second) {
      reporter.Error(Msg::kSplitNamesClash, name);
      return false;
    }
    NameFacts facts = LookUpName(part.path);
    FileIdentity identity{};
    if (facts.kind == NameKind::kOther) {
      reporter.Error(Msg::kOutputOpenFailed, name,
                     reporter.Cause(NotAFileError(name), Msg::kCreateNoReason).c_str());
      // This comes before the test of --force, so that --force does not let a part replace the
      // input. Identities are compared rather than names, which also finds the input under another
      // spelling or link.
      usable = false;
    } else if (facts.kind == NameKind::kFile && inputKnown && GetFileIdentity(name, &identity) &&
               identity == input) {
      reporter.Error(Msg::kOutputIsAnInput, name);
      usable = false;
    } else if (facts.kind == NameKind::kFile && !force) {
      reporter.Error(Msg::kOutputExists, name);
      usable = false;
    }
  }
  return usable;
}

}  // namespace

// Runs the steps in an order they depend on: describe the input, plan the parts, name them, check
// the names, and only then write. A dry run stops after the checks, so it fails on the same bad
// values and taken names as a real run.
int RunSplit(const Options& options, Reporter& reporter) {
  std::vector<std::string> names;
  if (int status = GatherInputs(options, reporter, &names); status != kExitOk) {
    return status;
  }
  if (names.size() != 1) {
    reporter.Error(Msg::kSplitOneInput, names.size());
    return kExitUsage;
  }
  SplitSource source;
  if (!DescribeSource(names.front(), options, reporter, &source)) {
    return kExitFailure;
  }
  SplitPlan plan;
  if (!MakePlan(source, options.split, reporter, &plan)) {
    return kExitFailure;
  }
  NameParts(options.output, &plan);
  if (!CheckNames(plan, options.force, reporter)) {
    return kExitFailure;
  }
  if (options.dryRun) {
    PrintSplitPlan(plan, options.json);
    return kExitOk;
  }
  // The bar's full length is the sample data of all parts together, without their headers.
  uint64_t total = 0;
  for (const SplitPart& part : plan.parts) {
    total += part.format.dataSize;
  }
  ProgressBar bar(stderr, total, !options.quiet);
  reporter.SetProgressBar(&bar);
  TerminalServices services(options, reporter, bar, [&] {
    reporter.Note(Msg::kSplitDone, source.path.c_str(), plan.parts.size());
  });
  std::unique_ptr<BlockCopier> copier = MakeFastCopier();
  bool split = SplitWav(plan, services, *copier);
  // The bar lives on this stack frame, so the reporter must let go of it before the function
  // returns.
  reporter.SetProgressBar(nullptr);
  if (split && options.json) {
    PrintSplitResult(plan);
  }
  return split ? kExitOk : kExitFailure;
}

}  // namespace vorlandix::cli
