#include "wav/engine/join.h"

#include <algorithm>
#include <string>
#include <vector>

#include "support/files/file_io.h"
#include "support/files/file_probe.h"
#include "wav/chunks/cue_chunks.h"
#include "wav/engine/output_run.h"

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

struct InputData {
  int64_t offset;
  uint64_t size;
};

// The samples of a join: every input's data, in order, each described afresh; and the cue points
// behind them.
class JoinBody final : public OutputBody {
 public:
  JoinBody(const JoinPlan& plan, JoinServices& services, BlockCopier& copier)
      : plan_(plan), services_(services), copier_(copier), progress_(plan.estimatedDataSize) {}

  bool WriteSamples(OutputRun& run) override {
    run_ = &run;
    uint64_t running = 0;
    for (const PlannedInput& input : plan_.inputs) {
      running += input.recordedSize;
      starts_.push_back(copied_);
      if (!CopyInput(input)) {
        return false;
      }
      services_.SetProgress(progress_.Position(running));
    }
    return true;
  }

  uint64_t DataBytes() const override { return copied_; }

  // The cue points lie where each input's data actually began in the output. An input that
  // grew since it was planned can push a point past what a cue point can state; the header's
  // size for the markers holds whatever the frames.
  bool Trailing(std::vector<uint8_t>* chunks) override {
    if (!plan_.markers) {
      return true;
    }
    std::vector<uint64_t> frames;
    std::vector<std::string> labels;
    for (size_t i = 0; i < starts_.size(); ++i) {
      frames.push_back(FrameCount(plan_.format, starts_[i]));
      labels.push_back(plan_.inputs[i].cueLabel);
      if (frames.back() > kMaxCueFrame) {
        return StopAt(JoinMessage::kInputChanged, plan_.inputs[i]);
      }
    }
    *chunks = CueChunks(frames, labels);
    return true;
  }

 private:
  bool Stop(JoinMessage message) { return run_->Stop(message); }
  bool StopAt(JoinMessage message, const PlannedInput& input) {
    services_.ShowMessage(message, input.path);
    return false;
  }

  // The input is described afresh, through the descriptor the data are then copied from: the
  // file may have changed since it was planned, and what is copied is what that description
  // saw. A file whose format no longer matches would put samples of another format under this
  // header.
  bool CopyInput(const PlannedInput& input) {
    if (input.fd != 0) {
      PositionedSource source(input.fd, FileLength64(input.fd));
      return CopyFrom(input, input.fd, source);
    }
    OpenFault fault = OpenFault::kNone;
    int64_t length = 0;
    int fd = FileOpenRegular(input.path.c_str(), &fault, &length);
    if (fd == 0) {  // a file that cannot be opened for lack of descriptors has not changed
      return StopAt(fault == OpenFault::kTooManyOpen ? JoinMessage::kTooManyOpenFiles
                                                     : JoinMessage::kInputChanged,
                    input);
    }
    FileSource source(fd, 0, length);
    bool complete = CopyFrom(input, fd, source);
    FileClose(fd);
    return complete;
  }

  // A stream takes every byte as it is written: its header states the recorded sizes, and an
  // input that holds other than its recorded size ends the join before its data are written.
  bool CopyFrom(const PlannedInput& input, int fd, ByteSource& source) {
    InputData fresh{};
    if (!DescribeFresh(source, &fresh) || (run_->toStream() && fresh.size != input.recordedSize)) {
      return StopAt(JoinMessage::kInputChanged, input);
    }
    if (copied_ + fresh.size > plan_.output.dataLimit) {
      return Stop(JoinMessage::kTooLarge);
    }
    // A descriptor that cannot stand at the data cannot deliver them: a failed read.
    if (!copier_.BeginInput(fd, fresh.offset)) {
      return StopAt(JoinMessage::kInputDataBroken, input);
    }
    return CopyData(input, fd, fresh.size);
  }

  // The plan's rule decides, on the fresh description, as it decided when the plan was made.
  bool DescribeFresh(ByteSource& source, InputData* data) const {
    WavDescription fresh;
    DescribeWavSource(source, &fresh);
    const JoinRule& rule = *plan_.rule;
    if (!rule.Joins(fresh) || !rule.Matches(fresh, plan_.format)) {
      return false;
    }
    *data = {fresh.dataOffset, rule.DataSize(fresh)};
    return true;
  }

  bool CopyData(const PlannedInput& input, int fd, uint64_t size) {
    uint64_t remaining = size;
    while (remaining > 0) {
      auto limit = static_cast<uint32_t>(std::min(remaining, kStepLimit));
      CopyStep step = copier_.CopyBlock(fd, run_->fd(), limit);
      copied_ += step.copied;
      if (step.fault == CopyFault::kWrite) {
        return run_->StopFor(JoinMessage::kDataWriteFailed, step.error);
      }
      if (step.fault == CopyFault::kRead || step.copied == 0) {
        return StopAt(JoinMessage::kInputDataBroken, input);
      }
      remaining -= step.copied;
      run_->AfterData(copied_);
    }
    return true;
  }

  const JoinPlan& plan_;
  JoinServices& services_;
  BlockCopier& copier_;
  ProgressScale progress_;
  OutputRun* run_ = nullptr;
  uint64_t copied_ = 0;           // data bytes in the output so far
  std::vector<uint64_t> starts_;  // where each input's data begin in the output's data
};

}  // namespace

// Refused before anything is asked or created: fewer than two inputs, or more data than the
// header could state.
bool JoinWavs(const JoinPlan& plan, JoinServices& services, BlockCopier& copier) {
  if (plan.inputs.size() < plan.rule->FewestEntries()) {
    services.ShowMessage(JoinMessage::kFewerThanTwoEntries, {});
    return false;
  }
  if (plan.estimatedDataSize > plan.output.dataLimit) {
    services.ShowMessage(JoinMessage::kTooLarge, {});
    return false;
  }
  OutputRun run(plan.output.header, plan.estimatedDataSize, plan.streamOutput, services);
  JoinBody body(plan, services, copier);
  return RunOutput(run, HeldInputsOf(plan.inputs), body);
}

}  // namespace vorlandix
