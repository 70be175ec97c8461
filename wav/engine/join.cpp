#include "wav/engine/join.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "support/files/file_io.h"
#include "support/files/file_names.h"
#include "support/files/file_probe.h"
#include "support/output/output_file.h"
#include "wav/chunks/cue_chunks.h"
#include "wav/engine/output_steps.h"
#include "wav/format/byte_order.h"

namespace vorlandix {
namespace {

constexpr int kProgressEnd = 65535;

// The position after each entry is the running total times a single-precision scale,
// truncated. Formed this way, small totals give the dialog's positions (a total of 400 ends at
// 65534, one of 1000 at 65535); 64-bit totals and the clamp keep every position on the bar
// whatever the sizes.
class ProgressScale {
 public:
  explicit ProgressScale(uint64_t total)
      : scale_(total == 0 ? 0.0f : static_cast<float>(kProgressEnd / static_cast<double>(total))) {}

  int Position(uint64_t running) const {
    double position = static_cast<double>(running) * static_cast<double>(scale_);
    return position >= kProgressEnd ? kProgressEnd : static_cast<int>(position);
  }

 private:
  float scale_;
};

// The most one copier step is asked for: whole blocks of any copier, far below 4 GiB.
constexpr uint64_t kStepLimit = 1u << 30;

// All of size bytes, in writes whose count a 32-bit int holds.
bool WriteAll(int fd, const uint8_t* bytes, size_t size) {
  for (size_t done = 0; done < size;) {
    auto step = static_cast<int32_t>(std::min<size_t>(size - done, kStepLimit));
    if (FileWrite(fd, bytes + done, step) != step) {
      return false;
    }
    done += static_cast<size_t>(step);
  }
  return true;
}

struct InputData {
  int64_t offset;
  uint64_t size;
};

// One join from its start to one of its endings. Each step that fails shows its own message
// and returns false; Fail() is the one ending for everything after the output was created.
class Join {
 public:
  Join(const JoinPlan& plan, JoinServices& services, BlockCopier& copier)
      : plan_(plan),
        services_(services),
        copier_(copier),
        progress_(plan.estimatedDataSize),
        header_(PlannedHeader(plan, plan.estimatedDataSize)),
        riffLimit_(PlannedDataLimit(plan)) {}

  bool Run() {
    if (plan_.entries.size() < 2) {
      return Stop(JoinMessage::kFewerThanTwoEntries);
    }
    // Refused before anything is asked or created: the header could not state such a size.
    if (plan_.estimatedDataSize > riffLimit_) {
      return Stop(JoinMessage::kTooLarge);
    }
    if (plan_.streamOutput >= 0) {
      return RunToStream();
    }
    if (!services_.AskOutputPath(&target_)) {
      return Stop(JoinMessage::kNoOutputPath);
    }
    if (!OpenOutput()) {
      return false;
    }
    out_ = output_->fd();
    if (!WriteHeader() || !CopyEntries() || !WriteMarkers() || !CorrectSizes()) {
      return Fail();
    }
    return Finish();
  }

 private:
  // A stream takes every byte as it is written: the header states the recorded sizes, and an
  // entry that holds other than its recorded size ends the join before its data are written.
  bool RunToStream() {
    out_ = plan_.streamOutput;
    if (!WriteHeader() || !CopyEntries() || !WriteMarkers()) {
      services_.SetProgress(0);
      return false;
    }
    services_.ShowMessage(JoinMessage::kCompleted, target_);
    services_.SetProgress(0);
    return true;
  }

  bool Stop(JoinMessage message) {
    bool aboutInput =
        message == JoinMessage::kInputChanged || message == JoinMessage::kInputDataBroken;
    services_.ShowMessage(message, aboutInput && current_ != nullptr ? current_->path : target_);
    return false;
  }

  // Every join writes a new file and names it only once it is complete (see OutputFile).
  bool OpenOutput() {
    std::vector<std::string> inputs;
    for (const JoinEntry& entry : plan_.entries) {
      inputs.push_back(entry.path);
    }
    output_ = CreateOutputFor(target_, inputs, services_);
    return output_ != nullptr;
  }

  bool WriteHeader() {
    if (!WriteAll(out_, header_.bytes.data(), header_.bytes.size())) {
      return Stop(JoinMessage::kHeaderWriteFailed);
    }
    return true;
  }

  bool CopyEntries() {
    uint64_t running = 0;
    for (const JoinEntry& entry : plan_.entries) {
      running += entry.recordedSize;
      starts_.push_back(copied_);
      if (!CopyEntry(entry)) {
        return false;
      }
      services_.SetProgress(progress_.Position(running));
    }
    return true;
  }

  // The entry is probed afresh, through the descriptor the data are then copied from: the file
  // may have changed since it was listed, and what is copied is what the probe saw. A file
  // whose format no longer matches would put samples of another format under this header.
  bool CopyEntry(const JoinEntry& entry) {
    current_ = &entry;
    if (entry.fd != 0) {
      PositionedSource source(entry.fd, FileLength64(entry.fd));
      return CopyInput(entry.fd, source, entry.recordedSize);
    }
    OpenFault fault = OpenFault::kNone;
    int64_t length = 0;
    int input = FileOpenRegular(entry.path.c_str(), &fault, &length);
    if (input == 0) {
      return Stop(JoinMessage::kInputChanged);
    }
    FileSource source(input, 0, length);
    bool complete = CopyInput(input, source, entry.recordedSize);
    FileClose(input);
    return complete;
  }

  bool CopyInput(int input, ByteSource& source, uint64_t recorded) {
    InputData fresh{};
    if (!ProbeFresh(source, &fresh) || (plan_.streamOutput >= 0 && fresh.size != recorded)) {
      return Stop(JoinMessage::kInputChanged);
    }
    if (copied_ + fresh.size > riffLimit_) {
      return Stop(JoinMessage::kTooLarge);
    }
    // A descriptor that cannot stand at the data cannot deliver them: a failed read.
    if (!copier_.BeginInput(input, fresh.offset)) {
      return Stop(JoinMessage::kInputDataBroken);
    }
    return CopyData(input, fresh.size);
  }

  // The plan's rule decides, on the fresh description, as it decided when the plan was made.
  bool ProbeFresh(ByteSource& source, InputData* data) const {
    WavDescription fresh;
    DescribeWavSource(source, &fresh);
    const JoinRule& rule = *plan_.rule;
    if (!rule.Joins(fresh) || !rule.Matches(fresh, plan_.format)) {
      return false;
    }
    *data = {fresh.dataOffset, rule.DataSize(fresh)};
    return true;
  }

  bool CopyData(int input, uint64_t size) {
    uint64_t remaining = size;
    while (remaining > 0) {
      auto limit = static_cast<uint32_t>(std::min(remaining, kStepLimit));
      CopyStep step = copier_.CopyBlock(input, out_, limit);
      copied_ += step.copied;
      if (step.fault == CopyFault::kWrite) {
        return Stop(JoinMessage::kDataWriteFailed);
      }
      if (step.fault == CopyFault::kRead || step.copied == 0) {
        return Stop(JoinMessage::kInputDataBroken);
      }
      remaining -= step.copied;
      if (output_) {  // a stream has no file of ours to write back
        output_->AfterBlock(header_.bytes.size() + copied_);
      }
      services_.AfterBlock(copied_);
    }
    return true;
  }

  // The cue points lie where each entry's data actually began in the output. An entry that grew
  // since it was listed can push a point past what a cue point can state; the header's size
  // for the markers holds whatever the frames.
  bool WriteMarkers() {
    const std::vector<std::string>& labels = plan_.cueLabels;
    if (labels.empty()) {
      return true;
    }
    std::vector<uint64_t> frames;
    for (size_t i = 0; i < starts_.size(); ++i) {
      frames.push_back(FrameCount(plan_.format, starts_[i]));
      if (frames.back() > kMaxCueFrame) {
        current_ = &plan_.entries[i];
        return Stop(JoinMessage::kInputChanged);
      }
    }
    std::vector<uint8_t> bytes(DataPadding(header_, copied_), 0);
    std::vector<uint8_t> chunks = CueChunks(frames, labels);
    bytes.insert(bytes.end(), chunks.begin(), chunks.end());
    if (!WriteAll(out_, bytes.data(), bytes.size())) {
      return Stop(JoinMessage::kDataWriteFailed);
    }
    return true;
  }

  // The header was written from the sizes recorded at listing time; files that changed since
  // then were copied at their present size, and the header must state what the file holds.
  bool CorrectSizes() {
    if (copied_ == plan_.estimatedDataSize) {
      return true;
    }
    if (!RewriteSizes(out_, header_, copied_)) {
      return Stop(JoinMessage::kDataWriteFailed);
    }
    return true;
  }

  // The completion message comes once the name holds the complete file.
  bool Finish() { return CommitOutput(*output_, target_, services_); }

  bool Fail() { return AbandonOutput(*output_, services_); }

  const JoinPlan& plan_;
  JoinServices& services_;
  BlockCopier& copier_;
  ProgressScale progress_;
  OutputHeader header_;
  uint64_t riffLimit_;  // the most data the header can state
  std::string target_;  // the name the user chose
  std::unique_ptr<OutputFile> output_;
  int out_ = -1;                        // the output's descriptor: the new file's, or the stream's
  uint64_t copied_ = 0;                 // data bytes in the output so far
  std::vector<uint64_t> starts_;        // where each entry's data begin in the output's data
  const JoinEntry* current_ = nullptr;  // the entry being copied
};

}  // namespace

bool JoinWavs(const JoinPlan& plan, JoinServices& services, BlockCopier& copier) {
  return Join(plan, services, copier).Run();
}

}  // namespace vorlandix
