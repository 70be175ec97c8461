#include "wav/engine/output_run.h"

#include <algorithm>

#include "support/io/write_error.h"

namespace vorlandix {
namespace {

// The most one write is asked for: far below what a 32-bit count holds.
constexpr size_t kWriteLimit = size_t{1} << 30;

}  // namespace

OutputRun::OutputRun(const OutputHeader& header, uint64_t plannedData, int stream,
                     JoinServices& services)
    : header_(header),
      plannedData_(plannedData),
      stream_(stream),
      services_(services),
      begun_(stream >= 0) {}

bool OutputRun::AskTarget() {
  if (toStream() || services_.AskOutputPath(&target_)) {
    return true;
  }
  return Stop(JoinMessage::kNoOutputPath);
}

bool OutputRun::Open(const std::vector<HeldInput>& inputs) {
  if (toStream()) {
    out_ = stream_;
  } else {
    output_ = CreateOutputFor(target_, inputs, services_);
    if (output_ == nullptr) {
      return false;
    }
    out_ = output_->fd();
    begun_ = true;
  }
  if (!Write(header_.bytes.data(), header_.bytes.size())) {
    StopFor(JoinMessage::kHeaderWriteFailed, writeError_);
    return Fail();
  }
  return true;
}

bool OutputRun::Write(const uint8_t* bytes, size_t size) {
  for (size_t done = 0; done < size;) {
    auto step = static_cast<int32_t>(std::min(size - done, kWriteLimit));
    if (WriteFully(out_, bytes + done, step, &writeError_) != step) {
      return false;
    }
    done += static_cast<size_t>(step);
  }
  return true;
}

void OutputRun::AfterData(uint64_t dataBytes) {
  if (output_ != nullptr) {  // a stream has no file of ours to write back
    output_->AfterBlock(header_.bytes.size() + dataBytes);
  }
  services_.AfterBlock(dataBytes);
}

// A stream has no sizes to rewrite and nothing to flush: its header states the planned sizes,
// and the engines see that it gets exactly those.
bool OutputRun::Complete(uint64_t dataBytes, const std::vector<uint8_t>& trailing) {
  if (!trailing.empty()) {
    std::vector<uint8_t> bytes(DataPadding(header_, dataBytes), 0);
    bytes.insert(bytes.end(), trailing.begin(), trailing.end());
    if (!Write(bytes.data(), bytes.size())) {
      return StopFor(JoinMessage::kDataWriteFailed, writeError_);
    }
  }
  if (toStream()) {
    return true;
  }
  // The header was written for the planned size; inputs that changed since they were planned
  // were copied at their present size, and the header must state what the file holds.
  if (dataBytes != plannedData_ && !RewriteSizes(out_, header_, dataBytes, &writeError_)) {
    return StopFor(JoinMessage::kDataWriteFailed, writeError_);
  }
  if (!output_->Complete()) {
    return StopFor(JoinMessage::kDataWriteFailed, output_->completeError());
  }
  return true;
}

bool OutputRun::Name() {
  if (toStream() || output_->Name() == CommitResult::kDone) {
    return true;
  }
  return StopFor(JoinMessage::kOutputOpenFailed, output_->createError());
}

bool OutputRun::Finish() {
  bool named = Name();
  if (named) {
    services_.ShowMessage(JoinMessage::kCompleted, target_);
  }
  services_.SetProgress(0);
  return named;
}

bool OutputRun::Fail() {
  if (output_ != nullptr) {
    output_->Abandon();
  }
  if (begun_) {
    services_.SetProgress(0);
  }
  return false;
}

bool OutputRun::Stop(JoinMessage message) {
  services_.ShowMessage(message, target_);
  return false;
}

bool OutputRun::StopFor(JoinMessage message, const WriteError& cause) {
  services_.ShowFailure(message, target_, cause);
  return false;
}

bool RunOutput(OutputRun& run, const std::vector<HeldInput>& inputs, OutputBody& body) {
  if (!run.AskTarget()) {
    return false;
  }
  if (!body.Prepare()) {
    return run.Fail();
  }
  if (!run.Open(inputs)) {
    return false;
  }
  std::vector<uint8_t> trailing;
  if (!body.WriteSamples(run) || !body.Trailing(&trailing) ||
      !run.Complete(body.DataBytes(), trailing)) {
    return run.Fail();
  }
  return run.Finish();
}

}  // namespace vorlandix
