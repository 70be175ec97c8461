/*
 * Runs one join against one row of a fault table and checks how it ended. A fresh folder gets two
 * inputs, the row's first step alters it, and checksums are taken as the state to keep. The join
 * then copies through a wrapper that can break the first input's reads or close the output, while
 * the row's own block step strikes from the recording services' callback. The order matters: a
 * record must exist before a step can renew part of it, and the checks run only after the size
 * limit and the user are restored.
 */
#include "tests/faults/fault_table.h"
#include "tests/common/dialog_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>

#include "support/files/file_io.h"
#include "tests/common/wav_builder.h"
#include "tests/faults/fault_platform.h"
#include "tests/wav/join_recorder.h"
#include "wav/format/probe.h"

namespace vorlandix::testing {
namespace {

// The same seeds write the inputs and rebuild the expected join in Joined(), so both places must
// change together.
constexpr uint8_t kFirstSeed = 1;
constexpr uint8_t kSecondSeed = 2;

// The dialog's copier, whose input's reads fail in the system from block `failing` on (0:
// never), and which closes the output once `closeAt` data bytes are in it (0: never).
class FaultCopier final : public BlockCopier {
 public:
  FaultCopier(int failing, std::string inputPath, uint64_t closeAt)
      : failing_(failing), inputPath_(std::move(inputPath)), closeAt_(closeAt) {}

  CopyStep CopyBlock(int input, int output, uint32_t limit) override {
    // Counting starts at 1 because the increment comes first, so 0 never matches. With 2, the
    // first block is copied whole and the reads are broken just before the second.
    if (++blocks_ == failing_) {
      EXPECT_TRUE(MakeReadsFail(input, inputPath_.c_str()));
    }
    CopyStep step = real_.CopyBlock(input, output, limit);
    copied_ += step.copied;
    // The running total must land exactly on closeAt_, so a join that ends earlier keeps its
    // descriptor. The real copy has already run, so the last block is written before the close.
    if (closeAt_ != 0 && copied_ == closeAt_) {
      EXPECT_EQ(FileClose(output), 1);
    }
    return step;
  }

 private:
  BufferCopier real_{kDialogBlockSize};
  int failing_;
  std::string inputPath_;
  uint64_t closeAt_;
  int blocks_ = 0;
  uint64_t copied_ = 0;
};

}  // namespace

FaultFolder::FaultFolder() : out(dir_.File("out.wav")) {
  const std::string a = dir_.File("a.wav");
  const std::string b = dir_.File("b.wav");
  WriteBytes(a, CanonicalWav({}, Samples(kFirstDataSize, kFirstSeed)));
  WriteBytes(b, CanonicalWav({}, Samples(kSecondDataSize, kSecondSeed)));
  request = testing::DialogPlanOf({{a, kFirstDataSize}, {b, kSecondDataSize}}, b);
}

std::vector<std::string> FaultFolder::Names() const {
  std::vector<std::string> names;
  // The iteration order is unspecified, hence the sort below; generic_string() gives "sub/out.wav"
  // on Windows too.
  for (const auto& item : std::filesystem::recursive_directory_iterator(dir_.path())) {
    names.push_back(item.path().lexically_relative(dir_.path()).generic_string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

void FaultFolder::Record() {
  recorded_ = Checksums();
}

void FaultFolder::RecordOutput() {
  // The output's entry is the last one. Record() must have run first, since back() on an empty
  // vector is undefined.
  recorded_.back() = Checksum(out);
}

void FaultFolder::RecordInputs() {
  std::vector<std::optional<uint64_t>> now = Checksums();
  // The last entry is left out on purpose: renewing it here would turn a partial output into the
  // expected state.
  std::copy(now.begin(), now.end() - 1, recorded_.begin());
}

std::vector<std::optional<uint64_t>> FaultFolder::Checksums() const {
  std::vector<std::optional<uint64_t>> sums;
  for (const PlannedInput& entry : request.inputs) {
    sums.push_back(Checksum(entry.path));
  }
  sums.push_back(Checksum(out));
  return sums;
}

std::vector<uint8_t> FaultFolder::Joined() const {
  // Built from memory rather than read back, so a fault that alters the inputs on disk cannot
  // alter the expectation.
  std::vector<uint8_t> samples = Samples(kFirstDataSize, kFirstSeed);
  std::vector<uint8_t> second = Samples(kSecondDataSize, kSecondSeed);
  samples.insert(samples.end(), second.begin(), second.end());
  return CanonicalWav({}, samples);
}

void FaultFolder::WriteOldOutput() const {
  WriteBytes(out, {'o', 'l', 'd'});
}

void FaultFolder::MoveOutputToSubfolder() {
  std::filesystem::create_directory(dir_.path() / "sub");
  out = dir_.File("sub/out.wav");
}

std::optional<uint64_t> Checksum(const std::string& path) {
  // A folder or a missing file gives nullopt, while an empty file gives the starting hash, so the
  // two stay distinct. Links are followed to their target.
  if (!std::filesystem::is_regular_file(path)) {
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  uint64_t hash = 14695981039346656037ull;
  char block[8192];
  // The last read usually comes up short and fails, yet its bytes still count. For 9000 bytes the
  // reads give 8192, then 808 with the stream failed, then 0, which ends the loop.
  while (in.read(block, sizeof block) || in.gcount() > 0) {
    for (std::streamsize i = 0; i < in.gcount(); ++i) {
      hash = (hash ^ static_cast<uint8_t>(block[i])) * 1099511628211ull;
    }
  }
  return hash;
}

bool CanMake(const Fault& fault) {
  // Each fault is really tried and then undone, so asking leaves the process as it was.
  bool limits = fault.diskLimit == 0 || LimitFileSize(fault.diskLimit);
  LiftFileSizeLimit();
  bool ordinary = !fault.asOrdinaryUser || ActAsOrdinaryUser();
  ActAsSelf();
  return limits && ordinary;
}

void ExpectFaultEnding(const Fault& fault) {
  if (!CanMake(fault)) {
    GTEST_SKIP() << "this system cannot limit a file's size (the full disk of the Windows build "
                    "is checked through vorlandix-cli in cli_faults), or has no user whom file "
                    "permissions bind (Wine run as root writes read-only files)";
  }

  FaultFolder folder;
  if (fault.before) {
    fault.before(folder);
  }
  folder.Record();
  RecordingServices services;
  // Set after the first step, which may move the output, and before the answers, which may replace
  // or clear this path.
  services.outputPath = folder.out;
  if (fault.answers) {
    fault.answers(services);
  }
  services.onEveryBlock = [&](uint64_t copied) {
    if (fault.during) {
      fault.during(folder, copied);
      folder.RecordInputs();
    }
  };
  uint64_t closeAt = fault.failOutputClose ? folder.request.estimatedDataSize : 0;
  // Needs at least one input left in the plan; a row may remove the second entry but not both.
  std::unique_ptr<BlockCopier> copier =
      std::make_unique<FaultCopier>(fault.failingReadBlock, folder.request.inputs[0].path, closeAt);

  bool completed = false;
  {
    // The disk and the user return to normal however the join ends.
    struct Restore {
      // A destructor also covers the early return of a failed ASSERT below, which would otherwise
      // leave later tests limited or under the other user.
      ~Restore() {
        LiftFileSizeLimit();
        ActAsSelf();
      }
    } restore;
    if (fault.asOrdinaryUser) {
      ASSERT_TRUE(ActAsOrdinaryUser());
    }
    if (fault.diskLimit != 0) {
      ASSERT_TRUE(LimitFileSize(fault.diskLimit));
    }
    completed = JoinWavs(folder.request, services, *copier);
  }
  if (fault.after) {
    fault.after(folder);
  }

  EXPECT_EQ(services.messages, fault.messages);
  // Catches leftover temporary files, which the checksums of the inputs and the output would not
  // show.
  EXPECT_EQ(folder.Names(), fault.namesAfter);
  // An empty message list, as when the user declines to overwrite, also counts as not completed.
  bool completes = fault.messages == Messages{JoinMessage::kCompleted};
  EXPECT_EQ(completed, completes);
  std::vector<std::optional<uint64_t>> expected = folder.recorded();
  if (completes) {
    // The output's new checksum is accepted here because its bytes are compared in full on the
    // next line. In every other ending the recorded one stands: nullopt for no file, or the old
    // file's sum.
    expected.back() = Checksum(folder.out);
    EXPECT_EQ(ReadBytes(folder.out), folder.Joined());
  }
  EXPECT_EQ(folder.Checksums(), expected) << "inputs, then the output's name";
}

}  // namespace vorlandix::testing
