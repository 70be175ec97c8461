#pragma once
// A join decided before anything is written: the inputs in order, the rule that admits them,
// the output's format and container, the metadata it keeps, where its data lie and its cue
// points. The dialog and the command line each make one; the engine carries it out, and the
// command line's dry run prints it, so what is shown and what is written cannot differ.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "wav/chunks/header_writer.h"
#include "wav/chunks/metadata_chunks.h"
#include "wav/format/wav_description.h"
#include "wav/plan/continuity.h"
#include "wav/plan/join_rule.h"
#include "wav/plan/output_layout.h"
#include "wav/plan/planned_input.h"

namespace vorlandix {

struct JoinPlan {
  const JoinRule* rule = &DialogJoinRule();
  // In the output's order, each with its place in the output.
  std::vector<PlannedInput> inputs;
  uint64_t estimatedDataSize = 0;  // the sum of the recorded sizes
  // The reference file's description: its format heads the output, and every input must match.
  WavDescription format{};
  // The container, the header for the estimated data size and the most data it can state.
  OutputLayout output;
  // Whole chunks that go between the fmt (and fact) chunk and the data chunk, taken from input
  // metadataFrom (-1: none), and where the data should then begin modulo kDataAlignment (-1:
  // anywhere).
  std::vector<uint8_t> metadata;
  int metadataFrom = -1;
  // That input's chunks left out for their size (see kMaxKeptChunkBody).
  std::vector<LeftOutChunk> metadataLeftOut;
  int32_t dataOffsetWanted = -1;
  // Whether a cue point at each input's first frame, named by its cueLabel, goes behind the
  // data.
  bool markers = false;
  // A descriptor open for writing (standard output) that takes the join instead of a named
  // file; -1: the output is a file. A stream cannot be sought: its header states the recorded
  // sizes, and an input that no longer holds its recorded size ends the join.
  int streamOutput = -1;
};

// Each input's link to the one before it, in the plan's order.
std::vector<Link> ContinuityOf(const JoinPlan& plan);

// Lays out the output of a plan put together by hand: its header in `layout`, from the plan's
// format, metadata, placement, markers and estimated data size.
void LayOutJoin(JoinPlan* plan, HeaderLayout layout);

// The dialog's join of its join list (each input's path and recorded size): the reference is
// the description of the file that entered the list last.
JoinPlan DialogJoinPlan(std::vector<PlannedInput> inputs, const WavDescription& reference);

struct WidePlanOptions {
  bool ignoreLength = false;
  ContainerChoice container = ContainerChoice::kWhenNeeded;
  bool keepMetadata = false;  // the first input's bext, iXML and LIST/INFO chunks
  bool orderByTime = false;   // the inputs sorted by their time reference
  // The label of the cue point where an input begins, asked once the inputs are in their
  // order; none: no cue points.
  std::function<std::string(const PlannedInput&)> cueLabel;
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

// The command line's join of its inputs (each described, admitted by the wide rule and matching
// the first one), in their order or by time reference (equal ones keep their order), each
// linked to the one before it and placed in the output. The container is RF64 when asked for, or
// when needed and not refused; the data go where most of the inputs' data lie modulo
// kDataAlignment, so that the kernel copies those inputs at full speed (see data_placement.h).
PlanOutcome PlanWideJoin(std::vector<PlannedInput> inputs, const WidePlanOptions& options,
                         JoinPlan* plan);

}  // namespace vorlandix
