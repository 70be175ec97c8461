// vorlandix-cli merge -o OUT [-f] [-n] [--keep-metadata] [--order given|set] [--rf64 | --no-rf64]
// FILE...: the tracks of one take, frame by frame, in one file of all their channels. Every
// input is described once and compared with the first; where the inputs are not one whole
// family of the recorder's, the user hears of it; the merge writer does the rest.
#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "app/rules/list_rules.h"
#include "cli/commands.h"
#include "cli/file_report.h"
#include "cli/inputs.h"
#include "cli/progress_bar.h"
#include "cli/terminal_services.h"
#include "wav/merge.h"
#include "wav/merge_format.h"
#include "wav/take_family.h"

namespace vorlandix::cli {
namespace {

// One input with what was read from it. The three travel together, so reordering the tracks cannot
// pair a path with another file's description or facts.
struct Track {
  std::string path;
  WavDescription description;
  TakeFacts facts;
};

const char* ContainerText(HeaderLayout layout) {
  return layout == HeaderLayout::kRf64 ? "RF64" : "RIFF";
}

// Describes every input and reads what it says of its take. False, after naming each file
// that cannot be used and why.
bool DescribeTracks(const std::vector<std::string>& names, Reporter& reporter,
                    std::vector<Track>* tracks) {
  // A bad input clears this flag and the loop goes on, so one run names all the unusable files
  // instead of stopping at the first.
  bool usable = true;
  for (const std::string& name : names) {
    if (name.size() > kMaxPathBytes) {
      reporter.Error(Msg::kPathTooLong, name.c_str(), static_cast<unsigned>(kMaxPathBytes));
      usable = false;
      continue;
    }
    Track track{name, {}, {}};
    DescribeWav(name.c_str(), &track.description);
    // Join passes its --ignore-length option here; merge passes false whatever the options hold.
    if (!JoinableFile(track.description, false)) {
      reporter.Error(Msg::kNotUsable, name.c_str(), reporter.Reason(track.description).c_str());
      usable = false;
      continue;
    }
    // A file whose facts cannot be read merges as one that has none.
    ReadTakeFactsOf(name.c_str(), &track.description, &track.facts);
    tracks->push_back(track);
  }
  return usable;
}

// SetOrder sees the facts in input order and returns positions in that list: 2, 0, 1 would put the
// third input first. The order decides more than the channels, since the front track is also the
// one the others are compared with and the one whose metadata is kept.
void PutInSetOrder(std::vector<Track>* tracks, Reporter& reporter) {
  std::vector<TakeFacts> facts;
  for (const Track& track : *tracks) {
    facts.push_back(track.facts);
    // An index of 0 stands for a file that states none.
    if (track.facts.fileSetIndex == 0) {
      reporter.Note(Msg::kNoSetIndex, track.path.c_str());
    }
  }
  std::vector<Track> ordered;
  for (size_t i : SetOrder(facts)) {
    ordered.push_back((*tracks)[i]);
  }
  *tracks = ordered;
}

// Gives the sample format as message text, for example "24-bit PCM in 3 bytes" in English. The
// valid bits and the stored bytes are both shown because two files can agree in one and differ in
// the other.
std::string SampleText(const WavDescription& d, const Reporter& reporter) {
  return reporter.Format(Msg::kSampleText, unsigned{ValidBits(d)},
                         d.kind == SampleKind::kFloat ? "float" : "PCM", unsigned{SampleBytes(d)});
}

// False, after naming each input that differs from the first and how.
bool CompareTracks(const std::vector<Track>& tracks, Reporter& reporter) {
  const Track& first = tracks.front();
  const WavDescription& a = first.description;
  bool same = true;
  for (const Track& track : tracks) {
    const WavDescription& b = track.description;
    const char* name = track.path.c_str();
    const char* firstName = first.path.c_str();
    switch (MergeDifferenceOf(a, b)) {
      case MergeDifference::kNone:
        // This continue belongs to the for loop and skips the line that clears same. The breaks
        // below leave only the switch, so a reported difference does reach that line.
        continue;
      case MergeDifference::kRate:
        reporter.Error(Msg::kRateDiffers, name, unsigned{b.sampleRate}, firstName,
                       unsigned{a.sampleRate});
        break;
      case MergeDifference::kSamples:
        reporter.Error(Msg::kSamplesDiffer, name, SampleText(b, reporter).c_str(), firstName,
                       SampleText(a, reporter).c_str());
        break;
      case MergeDifference::kFrames:
        // The frame count comes from the whole data size of each file, so the message shows both
        // lengths in frames, not in bytes.
        reporter.Error(Msg::kFramesDiffer, name,
                       static_cast<unsigned long long>(FrameCount(b, b.dataSize)), firstName,
                       static_cast<unsigned long long>(FrameCount(a, a.dataSize)));
        break;
    }
    same = false;
  }
  return same;
}

// Warnings only: a merge of some tracks of a take, or of tracks of several, may be meant.
void WarnAboutFamily(const std::vector<Track>& tracks, Reporter& reporter) {
  // The facts are listed in the order of the tracks, so the positions in the report are also
  // positions in tracks.
  std::vector<TakeFacts> facts;
  for (const Track& track : tracks) {
    facts.push_back(track.facts);
  }
  FamilyReport report = CheckFamily(facts);
  // familyInput is read only under this flag; without a family there is nothing to call missing or
  // foreign.
  if (report.hasFamily) {
    const Track& family = tracks[report.familyInput];
    for (uint32_t index : report.missing) {
      reporter.Note(Msg::kFamilyMemberMissing, family.facts.familyUid.c_str(), index,
                    family.facts.totalFiles);
    }
    for (size_t i : report.otherFamily) {
      reporter.Note(Msg::kOtherFamily, tracks[i].path.c_str(), tracks[i].facts.familyUid.c_str(),
                    family.facts.familyUid.c_str(), family.path.c_str());
    }
  }
  // timeInput is used as a position with no flag to guard it, so tracks must not be empty.
  // RunMerge has already turned away fewer than two.
  const Track& timed = tracks[report.timeInput];
  for (size_t i : report.otherTime) {
    reporter.Note(Msg::kTimeReferenceDiffers, tracks[i].path.c_str(),
                  static_cast<unsigned long long>(tracks[i].facts.timeReference),
                  timed.path.c_str(), static_cast<unsigned long long>(timed.facts.timeReference));
  }
}

// False, after saying why, when the inputs cannot make one file.
bool MakeRequest(const std::vector<Track>& tracks, const Options& options, Reporter& reporter,
                 MergeRequest* request) {
  // These pointers refer to the elements of tracks, which is const here and outlives the list.
  std::vector<const WavDescription*> descriptions;
  // Summed in 64 bits so that the error can state the true size: 40 inputs with a blockAlign of
  // 2000 give 80000, which a 16-bit sum would wrap.
  uint64_t frameBytes = 0;
  for (const Track& track : tracks) {
    request->inputs.push_back({track.path, track.description});
    descriptions.push_back(&track.description);
    frameBytes += track.description.blockAlign;
  }
  if (!MergeFits(descriptions)) {
    reporter.Error(Msg::kFrameTooLarge, static_cast<unsigned long long>(frameBytes));
    return false;
  }
  request->format = MergedFormat(descriptions);
  if (options.keepMetadata) {
    // A copy is handed over, so the track's own description stays as it was whatever the call does
    // through the pointer.
    WavDescription first = tracks.front().description;
    if (!ReadMergeMetadata(tracks.front().path.c_str(), &first, &request->metadata)) {
      reporter.Error(Msg::kNotUsable, tracks.front().path.c_str(),
                     reporter.Format(Msg::kReasonUnreadable).c_str());
      return false;
    }
  }
  // The metadata has to be in the request by now: the RIFF header is built from the request, and
  // the room left for data is worked out from that header. Measuring before the metadata is added
  // could choose RIFF for a file that no longer fits it.
  bool needed = request->format.dataSize > MaxRiffData(MergeHeader(*request, HeaderLayout::kRiff));
  // kAlways takes RF64 even for small data, and kWhenNeeded takes it only past the RIFF limit.
  // With any other choice the layout stays RIFF even when needed is true.
  bool rf64 =
      options.rf64 == Rf64Choice::kAlways || (options.rf64 == Rf64Choice::kWhenNeeded && needed);
  request->layout = rf64 ? HeaderLayout::kRf64 : HeaderLayout::kRiff;
  return true;
}

// What the merge would write, on stdout.
void PrintPlan(const MergeRequest& request, const Options& options, const Reporter& reporter) {
  const WavDescription& format = request.format;
  std::printf("%s\n",
              reporter
                  .Format(Msg::kMergePlan, options.output.c_str(), ContainerText(request.layout),
                          FormatSummary(format).c_str(),
                          static_cast<unsigned long long>(FrameCount(format, format.dataSize)),
                          static_cast<unsigned long long>(format.dataSize))
                  .c_str());
  unsigned channel = 1;
  for (const MergeInput& input : request.inputs) {
    // Channels count from 1 and both ends are included: inputs of 1, 2 and 1 channels print as
    // 1-1, 2-3 and 4-4.
    unsigned last = channel + input.description.channels - 1;
    std::printf("%s\n",
                reporter.Format(Msg::kMergePlanInput, channel, last, input.path.c_str()).c_str());
    channel = last + 1;
  }
  if (!request.metadata.empty()) {
    std::printf(
        "%s\n",
        reporter.Format(Msg::kMergePlanKept, "bext, iXML", request.inputs.front().path.c_str())
            .c_str());
  }
}

}  // namespace

// Checks run before any writing, and their order matters. The tracks are put in set order before
// they are compared, because the comparison and the request both take the front track as the
// reference. Family warnings come after the comparison and stop nothing.
int RunMerge(const Options& options, Reporter& reporter) {
  std::vector<std::string> names;
  if (!GatherInputs(options, reporter, &names)) {
    return kExitFailure;
  }
  std::vector<Track> tracks;
  if (!DescribeTracks(names, reporter, &tracks)) {
    return kExitFailure;
  }
  // DescribeTracks succeeds only when it kept a track for each name, so this also counts the names
  // given.
  if (tracks.size() < 2) {
    reporter.Error(Msg::kMergeFewerThanTwo);
    return kExitFailure;
  }
  if (options.order == InputOrder::kSet) {
    PutInSetOrder(&tracks, reporter);
  }
  if (!CompareTracks(tracks, reporter)) {
    return kExitFailure;
  }
  WarnAboutFamily(tracks, reporter);
  MergeRequest request;
  if (!MakeRequest(tracks, options, reporter, &request)) {
    return kExitFailure;
  }
  // A dry run has passed the same checks and given the same warnings as a real merge; it leaves
  // before the progress bar and the writer exist.
  if (options.dryRun) {
    PrintPlan(request, options, reporter);
    return kExitOk;
  }
  ProgressBar bar(stderr, request.format.dataSize);
  reporter.SetProgressBar(&bar);
  // The callback captures by reference, so services must not outlive request, options or reporter;
  // all of them live until this function returns.
  TerminalServices services(options, reporter, bar, [&] {
    reporter.Note(Msg::kMerged, request.inputs.size(), options.output.c_str(),
                  unsigned{request.format.channels}, ContainerText(request.layout));
  });
  bool merged = MergeWavs(request, services);
  // The reporter belongs to the caller and outlives bar, so its pointer has to be cleared before
  // bar goes out of scope.
  reporter.SetProgressBar(nullptr);
  return merged ? kExitOk : kExitFailure;
}

}  // namespace vorlandix::cli
