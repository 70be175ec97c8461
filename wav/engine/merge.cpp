#include "wav/engine/merge.h"

#include <limits>
#include <memory>

#include "support/files/file_io.h"
#include "support/files/file_probe.h"
#include "support/io/byte_source.h"
#include "support/output/output_file.h"
#include "wav/engine/interleave.h"
#include "wav/engine/output_steps.h"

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

bool WriteFull(int fd, const uint8_t* bytes, size_t count) {
  return count == 0 ||
         FileWrite(fd, bytes, static_cast<int32_t>(count)) == static_cast<int32_t>(count);
}

// An open input positioned at its samples, with its block.
struct OpenInput {
  int fd = 0;
  std::vector<uint8_t> block;
};

class Merge {
 public:
  Merge(const MergePlan& plan, JoinServices& services)
      : plan_(plan),
        services_(services),
        header_(PlannedMergeHeader(plan, plan.layout)),
        frames_(FrameCount(plan.format, plan.format.dataSize)) {}

  ~Merge() {
    for (OpenInput& input : inputs_) {
      if (input.fd != 0) {
        FileClose(input.fd);
      }
    }
  }

  bool Run() {
    if (plan_.layout == HeaderLayout::kRiff && plan_.format.dataSize > MaxRiffData(header_)) {
      return Stop(JoinMessage::kTooLarge);
    }
    if (plan_.streamOutput >= 0) {
      return RunToStream();
    }
    if (!services_.AskOutputPath(&target_)) {
      return Stop(JoinMessage::kNoOutputPath);
    }
    if (!OpenInputs() || !OpenOutput()) {
      return false;
    }
    out_ = output_->fd();
    if (!WriteHeader() || !CopyFrames()) {
      return Fail();
    }
    return Finish();
  }

 private:
  // Every input is checked before the first byte goes out: the header states the planned sizes.
  bool RunToStream() {
    out_ = plan_.streamOutput;
    bool done = OpenInputs() && WriteHeader() && CopyFrames();
    if (done) {
      services_.ShowMessage(JoinMessage::kCompleted, target_);
    }
    services_.SetProgress(0);
    return done;
  }

  bool WriteHeader() {
    if (!WriteFull(out_, header_.bytes.data(), header_.bytes.size())) {
      return Stop(JoinMessage::kHeaderWriteFailed);
    }
    return true;
  }

  // A message about the output (its name once asked for, empty for a stream).
  bool Stop(JoinMessage message) {
    services_.ShowMessage(message, target_);
    return false;
  }
  // A message about an input: kInputChanged or kInputDataBroken.
  bool StopAt(JoinMessage message, const PlanInput& input) {
    services_.ShowMessage(message, input.path);
    return false;
  }

  // Every input is open and checked before the output exists: a merge that cannot read one of
  // its inputs creates nothing.
  bool OpenInputs() {
    const size_t blockFrames = BlockFrames();
    for (const PlanInput& planned : plan_.inputs) {
      inputs_.emplace_back();
      OpenInput& input = inputs_.back();
      OpenFault fault = OpenFault::kNone;
      int64_t length = 0;
      input.fd = FileOpenRegular(planned.path.c_str(), &fault, &length);
      if (input.fd == 0 || !StillAsPlanned(input.fd, length, planned.description)) {
        return StopAt(JoinMessage::kInputChanged, planned);
      }
      input.block.resize(blockFrames * planned.description.blockAlign);
    }
    block_.resize(blockFrames * plan_.format.blockAlign);
    return true;
  }

  size_t BlockFrames() const {
    size_t frames = kMergeBlockBytes / plan_.format.blockAlign;
    return frames == 0 ? 1 : frames;
  }

  // The same samples and frames as planned, and the descriptor at the first sample.
  bool StillAsPlanned(int fd, int64_t length, const WavDescription& planned) const {
    FileSource source(fd, 0, length);
    WavDescription fresh;
    DescribeWavSource(source, &fresh);
    return fresh.problem == WavProblem::kNone && SameSamples(fresh, planned) &&
           FrameCount(fresh, fresh.dataSize) == frames_ &&
           FileSeek64(fd, fresh.dataOffset, kSeekSet) == fresh.dataOffset;
  }

  bool OpenOutput() {
    std::vector<std::string> paths;
    for (const PlanInput& input : plan_.inputs) {
      paths.push_back(input.path);
    }
    output_ = CreateOutputFor(target_, paths, services_);
    return output_ != nullptr;
  }

  bool CopyFrames() {
    std::vector<InterleaveSource> sources;
    for (size_t i = 0; i < inputs_.size(); ++i) {
      sources.push_back({inputs_[i].block.data(), plan_.inputs[i].description.blockAlign});
    }
    const size_t blockFrames = BlockFrames();
    const double scale = frames_ == 0 ? 0.0 : kProgressEnd / static_cast<double>(frames_);
    for (uint64_t done = 0; done < frames_;) {
      const size_t frames =
          frames_ - done < blockFrames ? static_cast<size_t>(frames_ - done) : blockFrames;
      for (size_t i = 0; i < inputs_.size(); ++i) {
        if (!ReadFull(inputs_[i].fd, inputs_[i].block.data(),
                      frames * plan_.inputs[i].description.blockAlign)) {
          return StopAt(JoinMessage::kInputDataBroken, plan_.inputs[i]);
        }
      }
      Interleave(sources.data(), sources.size(), frames, block_.data());
      if (!WriteFull(out_, block_.data(), frames * plan_.format.blockAlign)) {
        return Stop(JoinMessage::kDataWriteFailed);
      }
      done += frames;
      if (output_ != nullptr) {
        // Starts the write-back, so that the last flush is short.
        output_->AfterBlock(header_.bytes.size() + done * plan_.format.blockAlign);
      }
      services_.AfterBlock(done * plan_.format.blockAlign);
      services_.SetProgress(static_cast<int>(static_cast<double>(done) * scale));
    }
    return true;
  }

  bool Finish() { return CommitOutput(*output_, target_, services_); }

  bool Fail() { return AbandonOutput(*output_, services_); }

  const MergePlan& plan_;
  JoinServices& services_;
  OutputHeader header_;
  uint64_t frames_;
  std::string target_;
  std::vector<OpenInput> inputs_;
  std::vector<uint8_t> block_;
  std::unique_ptr<OutputFile> output_;
  int out_ = -1;  // where the bytes go: the output file's descriptor or the stream
};

}  // namespace

bool MergeWavs(const MergePlan& plan, JoinServices& services) {
  return Merge(plan, services).Run();
}

}  // namespace vorlandix
