#include "wav/engine/split.h"

#include <algorithm>
#include <memory>

#include "support/files/file_io.h"
#include "support/files/file_names.h"
#include "support/files/file_probe.h"
#include "support/io/byte_source.h"
#include "support/output/output_set.h"
#include "wav/chunks/cue_chunks.h"
#include "wav/engine/deinterleave.h"

namespace vorlandix {
namespace {

constexpr int kProgressEnd = 65535;
constexpr uint64_t kStepLimit = 1u << 30;

bool ReadAllAt(int fd, uint8_t* out, size_t size, int64_t offset) {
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

// How far the parts' data have come, as the services count it.
class Progress {
 public:
  Progress(JoinServices& services, uint64_t total) : services_(services), total_(total) {}
  void Add(uint64_t bytes) {
    done_ += bytes;
    services_.AfterBlock(done_);
    double position =
        total_ == 0 ? 0.0
                    : kProgressEnd * (static_cast<double>(done_) / static_cast<double>(total_));
    services_.SetProgress(position >= kProgressEnd ? kProgressEnd : static_cast<int>(position));
  }

 private:
  JoinServices& services_;
  uint64_t total_;
  uint64_t done_ = 0;
};

class Split {
 public:
  Split(const SplitPlan& plan, JoinServices& services, BlockCopier& copier)
      : plan_(plan), services_(services), copier_(copier), progress_(services, TotalData(plan)) {
    for (const SplitPart& part : plan.parts) {
      headers_.push_back(PartHeader(part));
    }
  }

  ~Split() {
    if (input_ != 0) {
      FileClose(input_);
    }
  }

  bool Run() {
    if (!OpenInput() || !CreateOutputs()) {
      return false;
    }
    bool written = plan_.byChannels ? WriteTracks() : WriteSegments();
    if (!written) {
      set_->Abandon();
      services_.SetProgress(0);
      return false;
    }
    return Finish();
  }

 private:
  static uint64_t TotalData(const SplitPlan& plan) {
    uint64_t total = 0;
    for (const SplitPart& part : plan.parts) {
      total += part.format.dataSize;
    }
    return total;
  }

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

  // Every part's file exists before the first byte is written: a part that cannot be made
  // makes none.
  bool CreateOutputs() {
    std::vector<std::string> targets;
    for (const SplitPart& part : plan_.parts) {
      targets.push_back(part.path);
    }
    set_ = std::make_unique<OutputSet>(targets);
    FileIdentity input{};
    bool inputKnown = GetOpenFileIdentity(input_, &input);
    bool asked = false;
    for (size_t i = 0; i < set_->size(); ++i) {
      const std::string& target = targets[i];
      FileIdentity identity{};
      switch (set_->part(i).nameKind()) {
        case OutputName::kNotAFile:
          return Stop(JoinMessage::kOutputOpenFailed, target);
        case OutputName::kFile:
          if (inputKnown && GetFileIdentity(target.c_str(), &identity) && identity == input) {
            return Stop(JoinMessage::kOutputIsAnInput, target);
          }
          if (!asked && !services_.ConfirmOverwrite()) {
            return false;
          }
          asked = true;
          break;
        case OutputName::kNew:
          break;
      }
    }
    for (size_t i = 0; i < set_->size(); ++i) {
      switch (set_->part(i).Create()) {
        case CreateResult::kCreated:
          break;
        case CreateResult::kFolderRefuses:
          set_->Abandon();
          return Stop(JoinMessage::kOutputFolderRefuses, targets[i]);
        case CreateResult::kFailed:
          set_->Abandon();
          return Stop(JoinMessage::kOutputOpenFailed, targets[i]);
      }
    }
    return true;
  }

  bool WriteHeader(size_t i) {
    const OutputHeader& header = headers_[i];
    if (!FileWriteAll(set_->part(i).fd(), header.bytes.data(), header.bytes.size())) {
      return Stop(JoinMessage::kHeaderWriteFailed, plan_.parts[i].path);
    }
    return true;
  }

  // The markers behind the data, with the pad byte odd data need.
  bool WriteMarkers(size_t i) {
    const SplitPart& part = plan_.parts[i];
    if (part.cueLabels.empty()) {
      return true;
    }
    std::vector<uint8_t> bytes(DataPadding(headers_[i], part.format.dataSize), 0);
    std::vector<uint8_t> chunks = CueChunks(part.cueFrames, part.cueLabels);
    bytes.insert(bytes.end(), chunks.begin(), chunks.end());
    if (!FileWriteAll(set_->part(i).fd(), bytes.data(), bytes.size())) {
      return Stop(JoinMessage::kDataWriteFailed, part.path);
    }
    return true;
  }

  bool WriteSegments() {
    for (size_t i = 0; i < plan_.parts.size(); ++i) {
      if (!WriteHeader(i) || !CopySegment(i) || !WriteMarkers(i)) {
        return false;
      }
    }
    return true;
  }

  // The segment's bytes, straight from the input's data through the copier.
  bool CopySegment(size_t i) {
    const SplitPart& part = plan_.parts[i];
    OutputFile& output = set_->part(i);
    if (!copier_.BeginInput(input_, PartInputOffset(plan_, part))) {
      return Stop(JoinMessage::kInputDataBroken, plan_.source.path);
    }
    const uint64_t headerBytes = headers_[i].bytes.size();
    for (uint64_t copied = 0; copied < part.format.dataSize;) {
      auto limit = static_cast<uint32_t>(std::min(part.format.dataSize - copied, kStepLimit));
      CopyStep step = copier_.CopyBlock(input_, output.fd(), limit);
      copied += step.copied;
      if (step.fault == CopyFault::kWrite) {
        return Stop(JoinMessage::kDataWriteFailed, part.path);
      }
      if (step.fault == CopyFault::kRead || step.copied == 0) {
        return Stop(JoinMessage::kInputDataBroken, plan_.source.path);
      }
      output.AfterBlock(headerBytes + copied);
      progress_.Add(step.copied);
    }
    return true;
  }

  // One pass over the input's frames: each block read once, every part's channels of it
  // gathered and written to that part.
  bool WriteTracks() {
    for (size_t i = 0; i < plan_.parts.size(); ++i) {
      if (!WriteHeader(i)) {
        return false;
      }
    }
    const WavDescription& d = plan_.source.description;
    const uint32_t frameBytes = d.blockAlign;
    const size_t blockFrames = std::max<size_t>(1, kSplitBlockBytes / frameBytes);
    std::vector<uint8_t> block(blockFrames * frameBytes);
    std::vector<std::vector<uint8_t>> outs;
    std::vector<DeinterleaveTarget> targets;
    const uint32_t sampleBytes = d.blockAlign / d.channels;
    for (const SplitPart& part : plan_.parts) {
      outs.emplace_back(blockFrames * part.format.blockAlign);
      targets.push_back(
          {outs.back().data(), part.firstChannel * sampleBytes, part.format.blockAlign});
    }
    const uint64_t frames = SourceFrames(plan_.source);
    for (uint64_t done = 0; done < frames;) {
      const size_t n = static_cast<size_t>(std::min<uint64_t>(frames - done, blockFrames));
      if (!ReadAllAt(input_, block.data(), n * frameBytes,
                     d.dataOffset + static_cast<int64_t>(done * frameBytes))) {
        return Stop(JoinMessage::kInputDataBroken, plan_.source.path);
      }
      Deinterleave(block.data(), n, frameBytes, targets.data(), targets.size());
      done += n;
      for (size_t i = 0; i < plan_.parts.size(); ++i) {
        const size_t bytes = n * plan_.parts[i].format.blockAlign;
        if (!FileWriteAll(set_->part(i).fd(), outs[i].data(), bytes)) {
          return Stop(JoinMessage::kDataWriteFailed, plan_.parts[i].path);
        }
        set_->part(i).AfterBlock(headers_[i].bytes.size() +
                                 done * plan_.parts[i].format.blockAlign);
        progress_.Add(bytes);
      }
    }
    for (size_t i = 0; i < plan_.parts.size(); ++i) {
      if (!WriteMarkers(i)) {
        return false;
      }
    }
    return true;
  }

  // The completion message comes once every name holds its part.
  bool Finish() {
    SetCommit commit = set_->Commit();
    services_.SetProgress(0);
    switch (commit.result) {
      case CommitResult::kDone:
        services_.ShowMessage(JoinMessage::kCompleted, plan_.source.path);
        return true;
      case CommitResult::kWriteFailed:
        return Stop(JoinMessage::kDataWriteFailed, plan_.parts[commit.part].path);
      case CommitResult::kNameFailed:
        return Stop(JoinMessage::kOutputOpenFailed, plan_.parts[commit.part].path);
    }
    return false;
  }

  const SplitPlan& plan_;
  JoinServices& services_;
  BlockCopier& copier_;
  Progress progress_;
  std::vector<OutputHeader> headers_;
  int input_ = 0;
  std::unique_ptr<OutputSet> set_;
};

}  // namespace

bool SplitWav(const SplitPlan& plan, JoinServices& services, BlockCopier& copier) {
  return Split(plan, services, copier).Run();
}

}  // namespace vorlandix
