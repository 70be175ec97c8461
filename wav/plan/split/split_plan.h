#pragma once
// A split decided before anything is written: each part's name, which frames and channels of
// the input it holds, its format, container, metadata and markers. Parts of a take's tracks
// (split by channels) keep the input's time reference, and their iXML names their own tracks and
// their place in one file set; segments (split in time) start on the recorder's clock where
// their first frame lies, with the markers that fall inside them. The command line makes the
// plan from the input's description and its options; the split writer carries it out, and the
// dry run prints it.
#include <cstdint>
#include <string>
#include <vector>

#include "wav/chunks/cue_reader.h"
#include "wav/chunks/header_writer.h"
#include "wav/chunks/take_facts.h"
#include "wav/format/wav_description.h"

namespace vorlandix {

// The input and what the parts keep of it.
struct SplitSource {
  std::string path;
  // The descriptor it was described through, kept open by its owner until the split has ended;
  // 0: the split opens the path itself. Either way the split describes the file afresh through
  // the descriptor it then reads from.
  int fd = 0;
  WavDescription description{};
  TakeFacts facts;
  // Its bext, iXML and LIST/INFO chunks, whole (see KeptMetadata), and its markers; both empty
  // for parts with bare headers.
  std::vector<uint8_t> metadata;
  std::vector<CuePoint> cues;
};

struct SplitPart {
  std::string path;
  uint64_t firstFrame = 0;  // the input's frame the part begins with
  uint64_t frames = 0;
  uint16_t firstChannel = 0;  // the input's channel the part begins with (0-based)
  std::string trackName;      // its tracks' iXML names, joined by "+"; empty where unnamed
  bool hasTimeReference = false;
  uint64_t timeReference = 0;
  WavDescription format{};  // the part's format; dataSize its data bytes
  HeaderLayout layout = HeaderLayout::kRiff;
  std::vector<uint8_t> metadata;    // whole chunks between the fmt chunk and the data
  std::vector<uint64_t> cueFrames;  // markers behind the data, within the part
  std::vector<std::string> cueLabels;
  int32_t dataOffsetWanted = -1;  // where the data go modulo a page (see data_placement.h)
};

struct SplitPlan {
  SplitSource source;
  bool byChannels = false;  // tracks of one take, or segments in time
  std::vector<SplitPart> parts;
};

// A group of the input's channels that makes one part.
struct ChannelGroup {
  uint16_t first;  // 0-based
  uint16_t count;
};

// The part's header, its whole size on the disk, and where its data lie in the input.
OutputHeader PartHeader(const SplitPart& part);
uint64_t PartFileSize(const SplitPart& part);
int64_t PartInputOffset(const SplitPlan& plan, const SplitPart& part);

// The input's whole frames.
uint64_t SourceFrames(const SplitSource& source);

// One part per group, every frame, in the groups' order.
void PlanChannelSplit(const SplitSource& source, const std::vector<ChannelGroup>& groups,
                      SplitPlan* plan);
// One part from the start to the first cut, one between each two cuts, one from the last cut
// to the end; cuts rise strictly and lie inside the file (0 < cut < frames).
void PlanSegmentSplit(const SplitSource& source, const std::vector<uint64_t>& cuts,
                      SplitPlan* plan);
// The cuts of the fewest segments whose files each stay under maxSize bytes, header and
// markers included: each part as long as it can be. False when not even one frame fits.
bool CutsUnderSize(const SplitSource& source, uint64_t maxSize, std::vector<uint64_t>* cuts);

// A part's name from a pattern: {name} the input's name without its folder and extension,
// {n} the part's number counted from 1 and zero-padded to the digits of `count`, {track} the
// part's track name made safe for a file name (characters no file system takes become "_");
// other text stays as it is.
std::string PartName(const std::string& pattern, const std::string& stem, size_t n, size_t count,
                     const std::string& track);

}  // namespace vorlandix
