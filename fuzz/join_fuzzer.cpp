// The join of two fuzzed files through the engine, on real files in a temporary folder. After
// every run the folder is checked: the inputs are byte for byte as written, nothing but the
// inputs and the output is left, no descriptor stays open, and the output either does not exist
// (or is the user's old file, untouched) or is the complete join, its header's sizes equal to
// the bytes behind it. Whether the join completes, and with which message it stops, is
// foretold from the two files alone and must come true.
//
// Input layout:
//   byte 0      options: bit 0 an output of that name exists beforehand (the user agrees to
//               replace it); bit 1 the command line's copier instead of the dialog's; bit 2 the
//               recorded sizes are bytes 6-13 instead of the listing probe's sizes; bit 3 the
//               command line's wider join (every format, the first input's fmt chunk), bit 4
//               with it RF64, bit 5 with it unfinalized inputs taken to their end
//   byte 1      the dialog copier's block size in bytes, 0 for its usual 16384
//   bytes 2-5   the first file's length, little-endian (cut to what follows)
//   bytes 6-13  the two recorded sizes, little-endian (with bit 2)
//   then        the first file's bytes, then the second file's
#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/io/fast_copier.h"
#include "wav/chunks/header_writer.h"
#include "wav/engine/join.h"
#include "wav/format/byte_order.h"
#include "wav/format/probe.h"

namespace vorlandix {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t kPrefixBytes = 14;
constexpr uint8_t kOutputExists = 1;
constexpr uint8_t kKernelCopier = 2;
constexpr uint8_t kRecordedSizesGiven = 4;
constexpr uint8_t kWide = 8;
constexpr uint8_t kRf64 = 16;
constexpr uint8_t kIgnoreLength = 32;
const Bytes kOldOutput = {'o', 'l', 'd'};

void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "join_fuzzer: %s\n", what);
    std::abort();
  }
}

// One folder for the whole fuzzing process, removed when it ends normally. The name is never
// freed: the removal runs among the exit handlers, after static objects may have gone.
const std::string& Folder() {
  static const std::string* folder = [] {
    const char* base = std::getenv("TMPDIR");
    auto* pattern =
        new std::string(std::string(base != nullptr ? base : "/tmp") + "/join-fuzz-XXXXXX");
    Require(mkdtemp(pattern->data()) != nullptr, "cannot make the temporary folder");
    std::atexit([] { std::filesystem::remove_all(Folder()); });
    return pattern;
  }();
  return *folder;
}

void Write(const std::string& path, const Bytes& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  Require(f != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() &&
              std::fclose(f) == 0,
          "cannot write a fixture");
}

std::optional<Bytes> Read(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    return std::nullopt;
  }
  Bytes bytes;
  uint8_t chunk[4096];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) {
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  std::fclose(f);
  return bytes;
}

int OpenDescriptors() {
  DIR* dir = opendir("/proc/self/fd");
  Require(dir != nullptr, "cannot list /proc/self/fd");
  int count = 0;
  while (readdir(dir) != nullptr) {
    ++count;
  }
  closedir(dir);
  return count;
}

std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (const auto& item : std::filesystem::directory_iterator(Folder())) {
    names.push_back(item.path().filename().string());
  }
  return names;
}

class Services final : public JoinServices {
 public:
  explicit Services(std::string path) : path_(std::move(path)) {}
  bool AskOutputPath(std::string* path) override {
    *path = path_;
    return true;
  }
  void ShowMessage(JoinMessage message, const std::string&) override {
    messages.push_back(message);
  }
  bool ConfirmOverwrite() override { return true; }
  void SetProgress(int position) override {
    Require(position >= 0 && position <= 65535, "progress off the bar");
  }
  void AfterBlock(uint64_t) override {}
  std::vector<JoinMessage> messages;

 private:
  std::string path_;
};

struct Input {
  Bytes bytes;
  bool usable = false;
  WavInfo info{};
  uint32_t recordedSize = 0;

  // The join copies whole frames of the format's channels and bits.
  uint64_t CopiedSize() const {
    uint64_t frame = uint64_t{info.fmt.channels} * ((info.fmt.bitsPerSample + 7u) / 8u);
    return frame == 0 ? info.dataSize : info.dataSize - info.dataSize % frame;
  }
  bool DataInFile() const {
    return uint64_t{static_cast<uint32_t>(info.dataOffset)} + CopiedSize() <= bytes.size();
  }
  Bytes Data() const {
    auto begin = bytes.begin() + info.dataOffset;
    return {begin, begin + static_cast<std::ptrdiff_t>(CopiedSize())};
  }
};

// What the join must do with these inputs: the message of its first failing step, or
// kCompleted. Entries are taken in order, and the first that fails ends the join.
JoinMessage Foretell(const Input (&inputs)[2], const WavInfo& reference, uint64_t estimate) {
  const uint64_t limit = MaxRiffData(CanonicalHeader(reference, 0));
  if (estimate > limit) {
    return JoinMessage::kTooLarge;
  }
  uint64_t copied = 0;
  for (const Input& input : inputs) {
    if (!input.usable || !SameSampleFormat(input.info.fmt, reference.fmt)) {
      return JoinMessage::kInputChanged;
    }
    if (copied + input.CopiedSize() > limit) {
      return JoinMessage::kTooLarge;
    }
    if (!input.DataInFile()) {
      return JoinMessage::kInputDataBroken;
    }
    copied += input.CopiedSize();
  }
  return JoinMessage::kCompleted;
}

void CheckJoinedFile(const Bytes& out, const Input (&inputs)[2], const WavInfo& reference) {
  Require(out.size() >= 44, "output shorter than its header");
  Require(LoadLe32(&out[0]) == FourCc("RIFF") && LoadLe32(&out[8]) == FourCc("WAVE") &&
              LoadLe32(&out[12]) == FourCc("fmt ") && LoadLe32(&out[16]) == kFormatBytes &&
              LoadLe32(&out[36]) == FourCc("data"),
          "output header malformed");
  Require(LoadLe32(&out[4]) == out.size() - 8, "RIFF size is not the bytes behind it");
  Require(LoadLe32(&out[40]) == out.size() - 44, "data size is not the bytes behind it");
  uint8_t format[kFormatBytes];
  EncodeFormat(reference, format);
  Require(Bytes(out.begin() + 20, out.begin() + 36) == Bytes(format, format + kFormatBytes),
          "format bytes are not the reference format's");
  Bytes expected = inputs[0].Data();
  Bytes second = inputs[1].Data();
  expected.insert(expected.end(), second.begin(), second.end());
  Require(Bytes(out.begin() + 44, out.end()) == expected, "output data are not the inputs' data");
}

// The wider join's model: each input as the command line describes it.
struct WideInput {
  WavDescription d{};
  bool usable = false;
  uint64_t size = 0;  // the data it contributes
  const Input* input = nullptr;
  Bytes Data() const {
    auto begin = input->bytes.begin() + d.dataOffset;
    return {begin, begin + static_cast<std::ptrdiff_t>(size)};
  }
};

JoinMessage ForetellWide(const WideInput (&inputs)[2], const JoinPlan& plan) {
  uint64_t limit = plan.output.layout == HeaderLayout::kRf64
                       ? UINT64_MAX
                       : MaxRiffData(BuildOutputHeader(plan.format, 0, plan.output.layout));
  if (plan.estimatedDataSize > limit) {
    return JoinMessage::kTooLarge;
  }
  uint64_t copied = 0;
  for (const WideInput& input : inputs) {
    if (!input.usable || !SameSamples(input.d, plan.format)) {
      return JoinMessage::kInputChanged;
    }
    if (copied + input.size > limit) {
      return JoinMessage::kTooLarge;
    }
    if (static_cast<uint64_t>(input.d.dataOffset) + input.size > input.input->bytes.size()) {
      return JoinMessage::kInputDataBroken;
    }
    copied += input.size;
  }
  return JoinMessage::kCompleted;
}

// The header is the writer's for the data copied; its sizes are checked against the file.
void CheckWideFile(const Bytes& out, const WideInput (&inputs)[2], const JoinPlan& plan) {
  Bytes expected = inputs[0].Data();
  Bytes second = inputs[1].Data();
  expected.insert(expected.end(), second.begin(), second.end());
  OutputHeader header = BuildOutputHeader(plan.format, expected.size(), plan.output.layout);
  Require(out.size() == header.bytes.size() + expected.size(), "output of the wrong length");
  Require(Bytes(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(header.bytes.size())) ==
              header.bytes,
          "output header is not the writer's");
  if (plan.output.layout == HeaderLayout::kRf64) {
    Require(LoadLe32(&out[0]) == FourCc("RF64") && LoadLe32(&out[20]) == out.size() - 8 &&
                LoadLe32(&out[28]) == expected.size(),
            "ds64 sizes are not the bytes behind them");
  } else {
    Require(LoadLe32(&out[0]) == FourCc("RIFF") && LoadLe32(&out[4]) == out.size() - 8,
            "RIFF size is not the bytes behind it");
  }
  Require(
      Bytes(out.begin() + static_cast<std::ptrdiff_t>(header.bytes.size()), out.end()) == expected,
      "output data are not the inputs' data");
}

uint32_t Le32At(const uint8_t* data, size_t offset) {
  return LoadLe32(data + offset);
}

}  // namespace
}  // namespace vorlandix

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vorlandix;
  if (size < kPrefixBytes) {
    return -1;
  }
  const uint8_t options = data[0];
  const int32_t blockSize = data[1] == 0 ? kDialogBlockSize : data[1];
  const size_t rest = size - kPrefixBytes;
  const size_t firstLength = std::min<size_t>(Le32At(data, 2), rest);
  const uint8_t* body = data + kPrefixBytes;

  const std::string paths[2] = {Folder() + "/a.wav", Folder() + "/b.wav"};
  const std::string out = Folder() + "/out.wav";
  Input inputs[2];
  inputs[0].bytes.assign(body, body + firstLength);
  inputs[1].bytes.assign(body + firstLength, body + rest);

  // The listing: each file probed once; what the join list would hold.
  JoinPlan plan;
  plan.format.fmt.channels = 2;
  plan.format.fmt.sampleRate = 44100;
  plan.format.fmt.bitsPerSample = 16;
  for (int i = 0; i < 2; ++i) {
    Input& input = inputs[i];
    Write(paths[i], input.bytes);
    input.usable = ProbeWav(paths[i].c_str(), &input.info) == 1;
    input.recordedSize = (options & kRecordedSizesGiven) != 0 ? Le32At(data, 6 + 4 * i)
                         : input.usable                       ? input.info.dataSize
                                                              : 0;
    if (input.usable) {
      DescribeWav(paths[i].c_str(), &plan.format);  // the file that entered last
    }
    plan.inputs.push_back({paths[i], input.recordedSize});
    plan.estimatedDataSize += input.recordedSize;
  }
  // The command line lists each input once and heads the output with the first one's format.
  const bool wide = (options & kWide) != 0;
  const bool ignoreLength = (options & kIgnoreLength) != 0;
  const WavInfo reference = FormatView(plan.format);
  WideInput wideInputs[2];
  if (wide) {
    plan.estimatedDataSize = 0;
    for (int i = 0; i < 2; ++i) {
      WideInput& w = wideInputs[i];
      w.input = &inputs[i];
      DescribeWav(paths[i].c_str(), &w.d);
      w.usable = JoinableFile(w.d, ignoreLength);
      w.size = w.usable ? JoinableDataSize(w.d, ignoreLength) : 0;
      plan.inputs[static_cast<size_t>(i)].recordedSize = w.size;
      plan.estimatedDataSize += w.size;
    }
    plan.rule = &WideJoinRule(ignoreLength);
    plan.format = wideInputs[0].d;
  }
  LayOutJoin(&plan, wide && (options & kRf64) != 0 ? HeaderLayout::kRf64 : HeaderLayout::kRiff);
  const bool outputExisted = (options & kOutputExists) != 0;
  if (outputExisted) {
    Write(out, kOldOutput);
  }

  int descriptors = OpenDescriptors();
  Services services(out);
  // One kernel copier for the process, as the command line keeps one: its 1 MiB buffer would
  // otherwise cost more than the join itself.
  static const std::unique_ptr<BlockCopier> kernelCopier = cli::MakeFastCopier();
  BufferCopier bufferCopier(blockSize);
  BlockCopier& copier = (options & kKernelCopier) != 0 ? *kernelCopier : bufferCopier;
  bool completed = JoinWavs(plan, services, copier);

  Require(OpenDescriptors() == descriptors, "a descriptor was left open");
  for (int i = 0; i < 2; ++i) {
    Require(Read(paths[i]) == inputs[i].bytes, "an input changed");
  }
  std::vector<std::string> names = Names();
  Require(names.size() == (completed || outputExisted ? 3u : 2u), "a file was left behind");
  JoinMessage foretold =
      wide ? ForetellWide(wideInputs, plan) : Foretell(inputs, reference, plan.estimatedDataSize);
  Require(!services.messages.empty() && services.messages.back() == foretold,
          "not the message foretold");
  Require(completed == (foretold == JoinMessage::kCompleted), "completion not as foretold");
  std::optional<Bytes> written = Read(out);
  if (completed) {
    Require(written.has_value(), "completed without an output");
    if (wide) {
      CheckWideFile(*written, wideInputs, plan);
    } else {
      CheckJoinedFile(*written, inputs, reference);
    }
  } else if (outputExisted) {
    Require(written == kOldOutput, "the user's file changed");
  } else {
    Require(!written.has_value(), "a partial output was left");
  }
  std::remove(out.c_str());
  return 0;
}
