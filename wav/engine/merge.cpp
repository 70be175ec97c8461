#include "wav/engine/merge.h"

#include <string>
#include <vector>

#include "support/files/file_io.h"
#include "support/files/file_probe.h"
#include "support/io/byte_source.h"
#include "wav/engine/interleave/interleave.h"
#include "wav/engine/output_run.h"

namespace vorlandix {
namespace {

constexpr int kProgressEnd = 65535;

// All of count bytes, in reads of at most a 32-bit count; false when the file ends first.
bool ReadFull(int fd, uint8_t* out, size_t count) {
  while (count > 0) {
    int32_t step = FileRead(fd, out, static_cast<int32_t>(count));
    if (step <= 0) {
      return false;
    }
    out += step;
    count -= static_cast<size_t>(step);
  }
  return true;
}

// An input positioned at its samples, with its block. The descriptor is the plan's where the
// input was kept open, else one of the merge's own.
struct OpenInput {
  int fd = 0;
  bool owned = false;
  std::vector<uint8_t> block;
};

// The frames of a merge: each input's block read whole, then interleaved into the output's.
class MergeBody final : public OutputBody {
 public:
  explicit MergeBody(const MergePlan& plan, JoinServices& services)
      : plan_(plan), services_(services), frames_(FrameCount(plan.format, plan.format.dataSize)) {}

  ~MergeBody() override {
    for (OpenInput& input : inputs_) {
      if (input.owned) {
        FileClose(input.fd);
      }
    }
  }
  MergeBody(const MergeBody&) = delete;
  MergeBody& operator=(const MergeBody&) = delete;

  // Every input is open and checked before the output exists: a merge that cannot read one of
  // its inputs creates nothing, and a stream's header states the planned sizes.
  bool Prepare() override {
    const size_t blockFrames = BlockFrames();
    for (const PlannedInput& planned : plan_.inputs) {
      inputs_.emplace_back();
      OpenInput& input = inputs_.back();
      int64_t length = 0;
      if (planned.fd != 0) {
        input.fd = planned.fd;
        length = FileLength64(planned.fd);
      } else {
        OpenFault fault = OpenFault::kNone;
        input.fd = FileOpenRegular(planned.path.c_str(), &fault, &length);
        input.owned = input.fd != 0;
        if (fault == OpenFault::kTooManyOpen) {
          return StopAt(JoinMessage::kTooManyOpenFiles, planned);  // the file has not changed
        }
      }
      if (input.fd == 0 || !StillAsPlanned(input.fd, length, planned.description)) {
        return StopAt(JoinMessage::kInputChanged, planned);
      }
      input.block.resize(blockFrames * planned.description.fmt.blockAlign);
    }
    block_.resize(blockFrames * plan_.format.fmt.blockAlign);
    return true;
  }

  bool WriteSamples(OutputRun& run) override {
    std::vector<InterleaveSource> sources;
    for (size_t i = 0; i < inputs_.size(); ++i) {
      sources.push_back({inputs_[i].block.data(), plan_.inputs[i].description.fmt.blockAlign});
    }
    const size_t blockFrames = BlockFrames();
    const double scale = frames_ == 0 ? 0.0 : kProgressEnd / static_cast<double>(frames_);
    for (uint64_t done = 0; done < frames_;) {
      const size_t frames =
          frames_ - done < blockFrames ? static_cast<size_t>(frames_ - done) : blockFrames;
      for (size_t i = 0; i < inputs_.size(); ++i) {
        if (!ReadFull(inputs_[i].fd, inputs_[i].block.data(),
                      frames * plan_.inputs[i].description.fmt.blockAlign)) {
          return StopAt(JoinMessage::kInputDataBroken, plan_.inputs[i]);
        }
      }
      Interleave(sources.data(), sources.size(), frames, block_.data());
      if (!run.Write(block_.data(), frames * plan_.format.fmt.blockAlign)) {
        return run.StopFor(JoinMessage::kDataWriteFailed, run.writeError());
      }
      done += frames;
      written_ = done * plan_.format.fmt.blockAlign;
      run.AfterData(written_);
      services_.SetProgress(static_cast<int>(static_cast<double>(done) * scale));
    }
    return true;
  }

  uint64_t DataBytes() const override { return written_; }

 private:
  // A message about an input: kInputChanged, kTooManyOpenFiles or kInputDataBroken.
  bool StopAt(JoinMessage message, const PlannedInput& input) {
    services_.ShowMessage(message, input.path);
    return false;
  }

  size_t BlockFrames() const {
    size_t frames = kMergeBlockBytes / plan_.format.fmt.blockAlign;
    return frames == 0 ? 1 : frames;
  }

  // The same samples and frames as planned, and the descriptor at the first sample.
  bool StillAsPlanned(int fd, int64_t length, const WavDescription& planned) const {
    PositionedSource source(fd, length);
    WavDescription fresh;
    DescribeWavSource(source, &fresh);
    return fresh.problem == WavProblem::kNone && SameSamples(fresh, planned) &&
           FrameCount(fresh, fresh.dataSize) == frames_ &&
           FileSeek64(fd, fresh.dataOffset, kSeekSet) == fresh.dataOffset;
  }

  const MergePlan& plan_;
  JoinServices& services_;
  uint64_t frames_;
  uint64_t written_ = 0;
  std::vector<OpenInput> inputs_;
  std::vector<uint8_t> block_;
};

}  // namespace

bool MergeWavs(const MergePlan& plan, JoinServices& services) {
  if (plan.format.dataSize > plan.output.dataLimit) {
    services.ShowMessage(JoinMessage::kTooLarge, {});
    return false;
  }
  OutputRun run(plan.output.header, plan.format.dataSize, plan.streamOutput, services);
  MergeBody body(plan, services);
  return RunOutput(run, HeldInputsOf(plan.inputs), body);
}

}  // namespace vorlandix
