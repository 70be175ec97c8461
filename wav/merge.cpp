/*
 * Builds the output one block at a time: the same number of frames is read from every open input,
 * interleaved in memory and appended behind a header computed before any file is opened.
 * Merge::Run fixes the order: size check, output path, inputs, output, header, blocks, commit. A
 * failure before the output exists only ends the run, while a later one also abandons the file.
 * The descriptors checked in OpenInputs are the ones CopyFrames reads on from, so nothing may move
 * their positions in between.
 */
#include "wav/merge.h"

#include <limits>
#include <memory>

#include "support/file_io.h"
#include "support/file_probe.h"
#include "wav/byte_order.h"
#include "wav/byte_source.h"
#include "wav/interleave.h"
#include "wav/metadata_chunks.h"
#include "wav/output_file.h"
#include "wav/output_steps.h"

namespace vorlandix {
namespace {

constexpr int kProgressEnd = 65535;

// All of count bytes, in reads of at most a 32-bit count; false when the file ends first.
bool ReadFull(int fd, uint8_t* out, size_t count) {
  // A short read is not an error: the pointer moves on and the rest is asked for again.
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

// Unlike ReadFull this does not retry: a short count is a failure. Zero bytes succeed without a
// call.
bool WriteFull(int fd, const uint8_t* bytes, size_t count) {
  return count == 0 ||
         FileWrite(fd, bytes, static_cast<int32_t>(count)) == static_cast<int32_t>(count);
}

// An open input positioned at its samples, with its block.
struct OpenInput {
  // Zero means not open, and the destructor skips it.
  int fd = 0;
  std::vector<uint8_t> block;
};

// Serves a single run. It keeps references to the request and the services, so both must outlive
// it.
class Merge {
 public:
  Merge(const MergeRequest& request, JoinServices& services)
      : request_(request),
        services_(services),
        header_(MergeHeader(request, request.layout)),
        frames_(FrameCount(request.format, request.format.dataSize)) {}

  ~Merge() {
    for (OpenInput& input : inputs_) {
      if (input.fd != 0) {
        FileClose(input.fd);
      }
    }
  }

  bool Run() {
    // Only the RIFF layout is held to this limit, and it is tested first so that nobody is asked
    // for a path in vain.
    if (request_.layout == HeaderLayout::kRiff && request_.format.dataSize > MaxRiffData(header_)) {
      return Stop(JoinMessage::kTooLarge);
    }
    if (!services_.AskOutputPath(&target_)) {
      return Stop(JoinMessage::kNoOutputPath);
    }
    // These return directly because Fail needs an output, and there is none yet.
    if (!OpenInputs() || !OpenOutput()) {
      return false;
    }
    // The header already states the final data size and is not rewritten later, which is why every
    // input must still hold exactly frames_ frames.
    if (!WriteFull(output_->fd(), header_.bytes.data(), header_.bytes.size())) {
      Stop(JoinMessage::kHeaderWriteFailed);
      return Fail();
    }
    if (!CopyFrames()) {
      return Fail();
    }
    return Finish();
  }

 private:
  bool Stop(JoinMessage message) {
    services_.ShowMessage(message);
    return false;
  }

  // Every input is open and checked before the output exists: a merge that cannot read one of
  // its inputs creates nothing.
  bool OpenInputs() {
    const size_t blockFrames = BlockFrames();
    for (const MergeInput& planned : request_.inputs) {
      // The entry goes in before the open, so that the destructor also closes a descriptor whose
      // check then fails.
      inputs_.emplace_back();
      OpenInput& input = inputs_.back();
      OpenFault fault = OpenFault::kNone;
      int64_t length = 0;
      input.fd = FileOpenRegular(planned.path.c_str(), &fault, &length);
      if (input.fd == 0 || !StillAsPlanned(input.fd, length, planned.description)) {
        return Stop(JoinMessage::kInputChanged);
      }
      input.block.resize(blockFrames * planned.description.blockAlign);
    }
    block_.resize(blockFrames * request_.format.blockAlign);
    return true;
  }

  size_t BlockFrames() const {
    // Counted in output frames: with two 2-byte inputs and a 4-byte output frame, 1048576 / 4
    // gives 262144 frames and 524288 bytes for each input's block. The result is at least 1, or
    // CopyFrames would never advance. The output's blockAlign must not be zero.
    size_t frames = kMergeBlockBytes / request_.format.blockAlign;
    return frames == 0 ? 1 : frames;
  }

  // The same samples and frames as planned, and the descriptor at the first sample.
  bool StillAsPlanned(int fd, int64_t length, const WavDescription& planned) const {
    FileSource source(fd, 0, length);
    WavDescription fresh;
    DescribeWavSource(source, &fresh);
    // The seek comes last, as describing the file may leave the position anywhere. It goes to the
    // offset just found, not to the planned one.
    return fresh.problem == WavProblem::kNone && SameSamples(fresh, planned) &&
           FrameCount(fresh, fresh.dataSize) == frames_ &&
           FileSeek64(fd, fresh.dataOffset, kSeekSet) == fresh.dataOffset;
  }

  bool OpenOutput() {
    std::vector<std::string> paths;
    for (const MergeInput& input : request_.inputs) {
      paths.push_back(input.path);
    }
    output_ = CreateOutputFor(target_, paths, services_);
    return output_ != nullptr;
  }

  bool CopyFrames() {
    std::vector<InterleaveSource> sources;
    for (size_t i = 0; i < inputs_.size(); ++i) {
      // These pointers lead into the input blocks, which must not be resized while the loop runs.
      sources.push_back({inputs_[i].block.data(), request_.inputs[i].description.blockAlign});
    }
    const size_t blockFrames = BlockFrames();
    // With 1000 frames the scale is 65.535, so 250 frames done show as 16383. An empty merge must
    // not divide by zero.
    const double scale = frames_ == 0 ? 0.0 : kProgressEnd / static_cast<double>(frames_);
    for (uint64_t done = 0; done < frames_;) {
      // The last block is cut to what remains: 600000 frames in blocks of 262144 end with one of
      // 75712.
      const size_t frames =
          frames_ - done < blockFrames ? static_cast<size_t>(frames_ - done) : blockFrames;
      for (size_t i = 0; i < inputs_.size(); ++i) {
        if (!ReadFull(inputs_[i].fd, inputs_[i].block.data(),
                      frames * request_.inputs[i].description.blockAlign)) {
          return Stop(JoinMessage::kInputDataBroken);
        }
      }
      Interleave(sources.data(), sources.size(), frames, block_.data());
      if (!WriteFull(output_->fd(), block_.data(), frames * request_.format.blockAlign)) {
        return Stop(JoinMessage::kDataWriteFailed);
      }
      done += frames;
      // Counts sample bytes of the output, without the header.
      services_.AfterBlock(done * request_.format.blockAlign);
      services_.SetProgress(static_cast<int>(static_cast<double>(done) * scale));
    }
    return true;
  }

  bool Finish() { return CommitOutput(*output_, services_); }

  bool Fail() {
    output_->Abandon();
    services_.SetProgress(0);
    return false;
  }

  const MergeRequest& request_;
  JoinServices& services_;
  OutputHeader header_;
  uint64_t frames_;
  std::string target_;
  std::vector<OpenInput> inputs_;
  std::vector<uint8_t> block_;
  // If a run ends uncommitted, destroying this deletes the unfinished file.
  std::unique_ptr<OutputFile> output_;
};

}  // namespace

bool ReadMergeMetadata(const char* path, WavDescription* description,
                       std::vector<uint8_t>* chunks) {
  // A buffer of its own keeps *chunks untouched when the read fails.
  std::vector<uint8_t> all;
  if (!ReadMetadataChunksOf(path, description, &all)) {
    return false;
  }
  // The chunks lie whole one after the other: id, size, body and the pad of an odd body.
  for (size_t at = 0; at + 8 <= all.size();) {
    const uint32_t id = LoadLe32(all.data() + at);
    // An odd body of 603 bytes takes 8 + 603 + 1 = 612. The copy below trusts this length, since
    // ReadMetadataChunksOf lays out whole chunks only.
    const size_t whole = 8 + static_cast<size_t>(LoadLe32(all.data() + at + 4)) +
                         (LoadLe32(all.data() + at + 4) % 2);
    if (id == FourCc("bext") || id == FourCc("iXML")) {
      chunks->insert(chunks->end(), all.begin() + at, all.begin() + at + whole);
    }
    at += whole;
  }
  return true;
}

OutputHeader MergeHeader(const MergeRequest& request, HeaderLayout layout) {
  HeaderExtras extras;
  extras.beforeData = request.metadata;
  return BuildOutputHeader(request.format, request.format.dataSize, layout, extras);
}

bool MergeWavs(const MergeRequest& request, JoinServices& services) {
  return Merge(request, services).Run();
}

}  // namespace vorlandix
