#pragma once
// A join decided before anything is written: the entries in order, the rule that admits them,
// the output's format and container, the metadata it keeps, where its data lie and its cue
// points. The dialog and the command line each make one; the engine carries it out, and the
// command line's dry run prints it, so what is shown and what is written cannot differ.
#include <cstdint>
#include <string>
#include <vector>

#include "wav/chunks/header_writer.h"
#include "wav/chunks/metadata_chunks.h"
#include "wav/format/wav_description.h"
#include "wav/plan/continuity.h"
#include "wav/plan/join_rule.h"

namespace vorlandix {

struct JoinEntry {
  std::string path;
  uint64_t recordedSize;  // the data size found when the entry was listed
  // The descriptor the listing read the file through, kept open by its owner until the join
  // has ended; 0: the join opens the path itself. Either way the join probes the file afresh
  // through the descriptor it then copies from.
  int fd = 0;
};

struct JoinPlan {
  const JoinRule* rule = &DialogJoinRule();
  std::vector<JoinEntry> entries;
  uint64_t estimatedDataSize = 0;  // the sum of the recorded sizes
  // The reference file's description: its format heads the output, and every entry must match.
  WavDescription format{};
  HeaderLayout layout = HeaderLayout::kRiff;
  // Whole chunks that go between the fmt (and fact) chunk and the data chunk, taken from entry
  // metadataFrom (-1: none), and where the data should then begin modulo kDataAlignment (-1:
  // anywhere).
  std::vector<uint8_t> metadata;
  int metadataFrom = -1;
  // That entry's chunks left out for their size (see kMaxKeptChunkBody).
  std::vector<LeftOutChunk> metadataLeftOut;
  int32_t dataOffsetWanted = -1;
  // One label per entry: a cue point at each entry's first frame, named so, goes behind the data.
  // Empty: no markers.
  std::vector<std::string> cueLabels;
  // A descriptor open for writing (standard output) that takes the join instead of a named
  // file; -1: the output is a file. A stream cannot be sought: its header states the recorded
  // sizes, and an entry that no longer holds its recorded size ends the join.
  int streamOutput = -1;
  // The command line's: each entry's description as it was planned, what its recorder says of
  // it, and how it follows the one before.
  std::vector<WavDescription> described;
  std::vector<TakeFacts> takes;
  std::vector<Link> continuity;
};

// The header the plan's output gets for dataSize bytes of data.
OutputHeader PlannedHeader(const JoinPlan& plan, uint64_t dataSize);
// The most data that header can state.
uint64_t PlannedDataLimit(const JoinPlan& plan);

// The dialog's join of its join list: the reference is the description of the file that entered
// the list last.
JoinPlan DialogJoinPlan(std::vector<JoinEntry> entries, const WavDescription& reference);

// An input of the command line's join: its name and its description, which the wide rule
// admits and which matches the first input's.
struct PlanInput {
  std::string path;
  WavDescription description;
  TakeFacts facts;
  int fd = 0;  // the descriptor it was described through, for its entry (see JoinEntry)
};

enum class ContainerChoice : uint8_t { kWhenNeeded, kRf64, kRiff };

struct WidePlanOptions {
  bool ignoreLength = false;
  ContainerChoice container = ContainerChoice::kWhenNeeded;
  bool keepMetadata = false;  // the first input's bext, iXML and LIST/INFO chunks
  bool orderByTime = false;   // the inputs sorted by their time reference
  // One label per input for cue points where each begins; empty for none.
  std::vector<std::string> cueLabels;
};

enum class PlanFault : uint8_t {
  kNone,
  kMetadataUnreadable,  // the first input's metadata chunks cannot be read
  kCueTooFar,           // input `input` would begin past the last frame a cue point names
  kNoTimeReference,     // input `input` has none to be ordered by
};

struct PlanOutcome {
  PlanFault fault = PlanFault::kNone;
  size_t input = 0;
  uint64_t frame = 0;
};

// The command line's join of its inputs, in their order or by time reference (equal ones keep
// their order), each linked to the one before it. The container is RF64 when asked for, or when
// needed and not refused; the data go where most of the inputs' data lie modulo kDataAlignment,
// so that the kernel copies those inputs at full speed (see data_placement.h).
PlanOutcome PlanWideJoin(std::vector<PlanInput> inputs, const WidePlanOptions& options,
                         JoinPlan* plan);

}  // namespace vorlandix
