#include "wav/engine/split.h"

#include <algorithm>
#include <memory>

#include "support/files/file_io.h"
#include "support/files/file_names.h"
#include "support/files/file_probe.h"
#include "support/io/byte_source.h"
#include "support/output/output_set.h"
#include "wav/chunks/cue_chunks.h"
#include "wav/engine/interleave/deinterleave.h"
#include "wav/engine/output_run.h"

namespace vorlandix {
namespace {

constexpr int kProgressEnd = 65535;
constexpr uint64_t kStepLimit = 1u << 30;

// All of size bytes of the input at offset; false when it ends first or a read fails.
bool ReadFramesAt(int fd, uint8_t* out, size_t size, int64_t offset) {
  for (size_t done = 0; done < size;) {
    auto step = static_cast<int32_t>(std::min<size_t>(size - done, kStepLimit));
    int32_t n = FileReadAt(fd, out + done, step, offset + static_cast<int64_t>(done));
    if (n <= 0) {
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// The services each part's output run answers to: the split's own, with the data bytes of the
// parts before it added to the progress, and one answer for the whole set on replacing files.
class PartServices final : public JoinServices {
 public:
  PartServices(JoinServices& services, uint64_t total, bool* asked, bool* replace)
      : services_(services), total_(total), asked_(asked), replace_(replace) {}
  void StartAt(uint64_t before) { before_ = before; }

  bool AskOutputPath(std::string* path) override { return services_.AskOutputPath(path); }
  void ShowMessage(JoinMessage message, const std::string& subject) override {
    services_.ShowMessage(message, subject);
  }
  void ShowFailure(JoinMessage message, const std::string& subject,
                   const WriteError& cause) override {
    services_.ShowFailure(message, subject, cause);
  }
  bool ConfirmOverwrite() override {
    if (!*asked_) {
      *replace_ = services_.ConfirmOverwrite();
      *asked_ = true;
    }
    return *replace_;
  }
  void SetProgress(int position) override { services_.SetProgress(position); }
  void AfterBlock(uint64_t copied) override {
    uint64_t done = before_ + copied;
    services_.AfterBlock(done);
    double position =
        total_ == 0 ? 0.0
                    : kProgressEnd * (static_cast<double>(done) / static_cast<double>(total_));
    services_.SetProgress(position >= kProgressEnd ? kProgressEnd : static_cast<int>(position));
  }

 private:
  JoinServices& services_;
  uint64_t total_;
  bool* asked_;
  bool* replace_;
  uint64_t before_ = 0;
};

// Every part's output run is opened (its file created, its header written) before the first
// sample is: a part that cannot be made makes none. The samples are written by the plan's way
// (segments copied, tracks gathered in one pass); each run is completed, and the set names them
// all, or none.
class Split {
 public:
  Split(const SplitPlan& plan, JoinServices& services, BlockCopier& copier)
      : plan_(plan), services_(services), copier_(copier) {
    uint64_t total = 0;
    for (const SplitPart& part : plan.parts) {
      headers_.push_back(PartHeader(part));
      total += part.format.dataSize;
    }
    for (size_t i = 0; i < plan.parts.size(); ++i) {
      partServices_.push_back(std::make_unique<PartServices>(services, total, &asked_, &replace_));
    }
  }

  ~Split() {
    if (input_ != 0) {
      FileClose(input_);
    }
  }

  bool Run() {
    if (!OpenInput() || !OpenOutputs()) {
      return false;
    }
    bool written = plan_.byChannels ? WriteTracks() : WriteSegments();
    if (!written || !CompleteOutputs()) {
      return Fail();
    }
    return Finish();
  }

 private:
  bool Stop(JoinMessage message, const std::string& subject) {
    services_.ShowMessage(message, subject);
    return false;
  }

  // Described afresh through the descriptor the samples are then read from: the same samples
  // at the same place, and at least the planned frames.
  bool OpenInput() {
    const WavDescription& planned = plan_.source.description;
    OpenFault fault = OpenFault::kNone;
    int64_t length = 0;
    input_ = FileOpenRegular(plan_.source.path.c_str(), &fault, &length);
    if (input_ == 0) {
      return Stop(JoinMessage::kInputChanged, plan_.source.path);
    }
    FileSource source(input_, 0, length);
    WavDescription fresh;
    DescribeWavSource(source, &fresh);
    if (fresh.problem != WavProblem::kNone || !SameSamples(fresh, planned) ||
        fresh.dataOffset != planned.dataOffset ||
        FrameCount(fresh, fresh.dataSize) < SourceFrames(plan_.source)) {
      return Stop(JoinMessage::kInputChanged, plan_.source.path);
    }
    return true;
  }

  bool OpenOutputs() {
    const std::vector<HeldInput> inputs{{plan_.source.path.c_str(), input_}};
    uint64_t before = 0;
    for (size_t i = 0; i < plan_.parts.size(); ++i) {
      const SplitPart& part = plan_.parts[i];
      partServices_[i]->StartAt(before);
      before += part.format.dataSize;
      runs_.push_back(
          std::make_unique<OutputRun>(headers_[i], part.format.dataSize, -1, *partServices_[i]));
      runs_.back()->UseTarget(part.path);
      if (!runs_.back()->Open(inputs)) {
        runs_.pop_back();
        return Fail();
      }
    }
    return true;
  }

  bool WriteSegments() {
    for (size_t i = 0; i < plan_.parts.size(); ++i) {
      if (!CopySegment(i)) {
        return false;
      }
    }
    return true;
  }

  // The segment's bytes, straight from the input's data through the copier.
  bool CopySegment(size_t i) {
    const SplitPart& part = plan_.parts[i];
    OutputRun& run = *runs_[i];
    if (!copier_.BeginInput(input_, PartInputOffset(plan_, part))) {
      return Stop(JoinMessage::kInputDataBroken, plan_.source.path);
    }
    for (uint64_t copied = 0; copied < part.format.dataSize;) {
      auto limit = static_cast<uint32_t>(std::min(part.format.dataSize - copied, kStepLimit));
      CopyStep step = copier_.CopyBlock(input_, run.fd(), limit);
      copied += step.copied;
      if (step.fault == CopyFault::kWrite) {
        return run.StopFor(JoinMessage::kDataWriteFailed, step.error);
      }
      if (step.fault == CopyFault::kRead || step.copied == 0) {
        return Stop(JoinMessage::kInputDataBroken, plan_.source.path);
      }
      run.AfterData(copied);
    }
    return true;
  }

  // One pass over the input's frames: each block read once, every part's channels of it
  // gathered and written to that part.
  bool WriteTracks() {
    const WavDescription& d = plan_.source.description;
    const uint32_t frameBytes = d.fmt.blockAlign;
    const size_t blockFrames = std::max<size_t>(1, kSplitBlockBytes / frameBytes);
    std::vector<uint8_t> block(blockFrames * frameBytes);
    std::vector<std::vector<uint8_t>> outs;
    std::vector<DeinterleaveTarget> targets;
    const uint32_t sampleBytes = d.fmt.blockAlign / d.fmt.channels;
    for (const SplitPart& part : plan_.parts) {
      outs.emplace_back(blockFrames * part.format.fmt.blockAlign);
      targets.push_back(
          {outs.back().data(), part.firstChannel * sampleBytes, part.format.fmt.blockAlign});
    }
    const uint64_t frames = SourceFrames(plan_.source);
    for (uint64_t done = 0; done < frames;) {
      const size_t n = static_cast<size_t>(std::min<uint64_t>(frames - done, blockFrames));
      if (!ReadFramesAt(input_, block.data(), n * frameBytes,
                        d.dataOffset + static_cast<int64_t>(done * frameBytes))) {
        return Stop(JoinMessage::kInputDataBroken, plan_.source.path);
      }
      Deinterleave(block.data(), n, frameBytes, targets.data(), targets.size());
      done += n;
      for (size_t i = 0; i < plan_.parts.size(); ++i) {
        const uint32_t align = plan_.parts[i].format.fmt.blockAlign;
        if (!runs_[i]->Write(outs[i].data(), n * align)) {
          return runs_[i]->StopFor(JoinMessage::kDataWriteFailed, runs_[i]->writeError());
        }
        runs_[i]->AfterData(done * align);
      }
    }
    return true;
  }

  // Each part's markers behind its data, its sizes and its flush; it waits without its name.
  bool CompleteOutputs() {
    for (size_t i = 0; i < plan_.parts.size(); ++i) {
      const SplitPart& part = plan_.parts[i];
      std::vector<uint8_t> trailing;
      if (!part.cueLabels.empty()) {
        trailing = CueChunks(part.cueFrames, part.cueLabels);
      }
      if (!runs_[i]->Complete(part.format.dataSize, trailing)) {
        return false;
      }
    }
    return true;
  }

  // The completion message comes once every name holds its part.
  bool Finish() {
    std::vector<OutputFile*> files;
    for (std::unique_ptr<OutputRun>& run : runs_) {
      files.push_back(run->file());
    }
    OutputSet set(files);
    SetCommit commit = set.NameAll();
    services_.SetProgress(0);
    if (commit.result == CommitResult::kDone) {
      services_.ShowMessage(JoinMessage::kCompleted, plan_.source.path);
      return true;
    }
    services_.ShowFailure(JoinMessage::kOutputOpenFailed, plan_.parts[commit.part].path,
                          commit.cause);
    return false;
  }

  // Every run made so far ends: its file deleted.
  bool Fail() {
    for (std::unique_ptr<OutputRun>& run : runs_) {
      run->Fail();
    }
    services_.SetProgress(0);
    return false;
  }

  const SplitPlan& plan_;
  JoinServices& services_;
  BlockCopier& copier_;
  std::vector<OutputHeader> headers_;  // each part's, which its run refers to
  bool asked_ = false;
  bool replace_ = false;
  std::vector<std::unique_ptr<PartServices>> partServices_;
  std::vector<std::unique_ptr<OutputRun>> runs_;
  int input_ = 0;
};

}  // namespace

bool SplitWav(const SplitPlan& plan, JoinServices& services, BlockCopier& copier) {
  return Split(plan, services, copier).Run();
}

}  // namespace vorlandix
