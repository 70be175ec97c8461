// Nothing stays open after failures: the probe of bad files, ten thousand times, and a thousand
// joins that end at every step where a join can end, each with all its checks. Counted are the
// files the process holds (POSIX) or all its handles (Windows), before and after.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "tests/common/temp_dir.h"
#include "tests/common/wav_builder.h"
#include "tests/faults/fault_platform.h"
#include "tests/faults/fault_rows.h"
#include "wav/format/probe.h"

namespace vorlandix::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kProbes = 10000;
constexpr int kJoins = 1000;

TEST(OpenHandlesTest, ProbesOfBadFilesLeaveNothingOpen) {
  TempDir dir;
  const PcmFormat cd;
  std::vector<uint8_t> canonical = CanonicalWav(cd, Samples(64));
  // Besides the empty and the plain text file, these are a header cut after 30 bytes, a wrong form
  // type, an unsupported format, data ahead of its format chunk, a format chunk claiming 100000
  // bytes, and a file with no data chunk.
  const std::vector<std::vector<uint8_t>> bad = {
      {},
      {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v'},
      {canonical.begin(), canonical.begin() + 30},
      WavBuilder().Form("AVI ").Fmt(cd).Data(Samples(4)).Bytes(),
      WavBuilder().Fmt({3, 2, 44100, 32}).Data(Samples(8)).Bytes(),
      WavBuilder().Data(Samples(4)).Fmt(cd).Bytes(),
      WavBuilder().ChunkWithSize("fmt ", 100000, FmtBody(cd)).Data(Samples(4)).Bytes(),
      WavBuilder().Fmt(cd).Chunk("LIST", Samples(9000)).Bytes(),
  };
  std::vector<std::string> paths;
  for (size_t i = 0; i < bad.size(); ++i) {
    paths.push_back(dir.File("bad" + std::to_string(i) + ".wav"));
    WriteBytes(paths.back(), bad[i]);
  }
  paths.push_back(dir.File("missing.wav"));
  // A folder fails differently from a missing file: POSIX lets it be opened read-only and refuses
  // only the read, so there can be a descriptor to close.
  paths.push_back(dir.File("folder.wav"));
  fs::create_directory(paths.back());

  WavInfo info{};
  for (const std::string& path : paths) {
    ASSERT_EQ(ProbeWav(path.c_str(), &info), 0) << path;  // and the runtime is warmed up
  }
  // Counted after one pass over all paths, so that handles the runtime opens once and keeps are
  // not taken for leaks. Zero before and after would compare equal and prove nothing, hence the
  // check below.
  int before = OpenHandleCount();
  ASSERT_GT(before, 0);
  for (int i = 0; i < kProbes; ++i) {
    // With ten paths each is probed 1000 times, so even one handle lost per probe of a single file
    // shows as a growth of 1000.
    ProbeWav(paths[i % paths.size()].c_str(), &info);
  }
  int after = OpenHandleCount();
  EXPECT_EQ(after, before) << "after " << kProbes << " probes";
  std::printf("open handles: %d before, %d after %d probes of %zu bad files\n", before, after,
              kProbes, paths.size());
}

// The endings before the first block, beside the fault tables' rows.
std::vector<Fault> EarlyEndings() {
  const std::vector<std::string> inputs = {"a.wav", "b.wav"};
  // Lists of names must be in sorted order, since they are compared with the sorted result of
  // Names().
  const std::vector<std::string> inputsAndOut = {"a.wav", "b.wav", "out.wav"};
  // Two rows differ only in where the size limit falls: 20 bytes end inside the header, while 44
  // plus one block plus 1000 let the header and the first block through and stop the second block
  // partway.
  return {
      Fault("FewerThanTwoEntries", {JoinMessage::kFewerThanTwoEntries}, inputs)
          .Before([](FaultFolder& f) { f.request.inputs.pop_back(); }),
      Fault("SaveDialogCancelled", {JoinMessage::kNoOutputPath}, inputs)
          .Answers([](RecordingServices& s) { s.outputPath.reset(); }),
      Fault("OutputFolderMissing", {JoinMessage::kOutputOpenFailed}, inputs)
          .Before([](FaultFolder& f) { f.out = f.File("missing/out.wav"); }),
      Fault("OutputIsAnInput", {JoinMessage::kOutputIsAnInput}, inputs).Before([](FaultFolder& f) {
        // The output's checksum is now that of a.wav, so the ending checks twice that the input
        // was not overwritten.
        f.out = f.File("a.wav");
      }),
      Fault("OverwriteDeclined", {}, inputsAndOut)
          .Before([](FaultFolder& f) { f.WriteOldOutput(); })
          .Answers([](RecordingServices& s) { s.overwrite = false; }),
      Fault("ExistingOutputIsAFolder", {JoinMessage::kOutputOpenFailed}, inputsAndOut)
          .Before([](FaultFolder& f) { fs::create_directory(f.out); }),
      Fault("EstimateTooLarge", {JoinMessage::kTooLarge}, inputs).Before([](FaultFolder& f) {
        // Only the plan's numbers change, not the files. The sum is 4295007295, past 32 bits; the
        // ull suffix keeps it in 64 bits, where 32-bit arithmetic would wrap to 39999.
        f.request.inputs[1].recordedSize = 0xFFFFFFFFu;
        f.request.estimatedDataSize = FaultFolder::kFirstDataSize + 0xFFFFFFFFull;
      }),
      Fault("FullDiskInTheHeader", {JoinMessage::kHeaderWriteFailed}, inputs).DiskLimit(20),
      Fault("InputDeleted", {JoinMessage::kInputChanged}, {"a.wav"}).Before([](FaultFolder& f) {
        // This happens before the checksums are recorded, so the expected state of b.wav is that
        // it does not exist.
        fs::remove(f.File("b.wav"));
      }),
      Fault("DataSizeBeyondTheFile", {JoinMessage::kInputDataBroken}, inputs)
          .Before([](FaultFolder& f) {
            // The chunk claims 300 bytes but only 200 follow.
            WriteBytes(f.File("b.wav"),
                       WavBuilder().Fmt().ChunkWithSize("data", 300, Samples(200)).Bytes());
          }),
      Fault("CopiedTotalTooLarge", {JoinMessage::kTooLarge}, inputs).Before([](FaultFolder& f) {
        // The plan still counts 400 bytes for b.wav, so its estimate gives no warning. The claimed
        // size does: 40000 + 4294967280 is 4295007280, above the 32-bit maximum of 4294967295.
        WriteBytes(f.File("b.wav"),
                   WavBuilder().Fmt().ChunkWithSize("data", 0xFFFFFFF0u, Samples(8)).Bytes());
      }),
      Fault("FullDiskInTheMiddleOfABlock", {JoinMessage::kDataWriteFailed}, inputs)
          .DiskLimit(44 + kDialogBlockSize + 1000),
  };
}

TEST(OpenHandlesTest, JoinsEndingAtEveryStepLeaveNothingOpen) {
  std::vector<Fault> endings;
  for (const std::vector<Fault>& rows : {EarlyEndings(), CommonFaults(), PlatformFaults()}) {
    for (const Fault& row : rows) {
      // Rows this system cannot make are dropped here, because the skip inside ExpectFaultEnding
      // would mark this whole test as skipped. The list cannot end up empty: several early endings
      // need neither a size limit nor another user.
      if (CanMake(row) && row.messages != Messages{JoinMessage::kCompleted}) {
        // The row is copied, since the tables are temporaries that end with the outer loop.
        endings.push_back(row);
      }
    }
  }
  for (const Fault& ending : endings) {
    ExpectFaultEnding(ending);  // and the runtime is warmed up
  }
  std::map<std::string, int> growth;  // by ending, to name the one that leaks
  int before = OpenHandleCount();
  ASSERT_GT(before, 0);
  // Stops at the first failure, so that one broken ending is not reported again on every later
  // round.
  for (int i = 0; i < kJoins && !HasFailure(); ++i) {
    const Fault& ending = endings[i % endings.size()];
    int start = OpenHandleCount();
    ExpectFaultEnding(ending);
    // Summed over all rounds of the same ending, so rows need distinct names or their growth is
    // merged.
    growth[ending.name] += OpenHandleCount() - start;
  }
  int after = OpenHandleCount();
  EXPECT_EQ(after, before) << "after " << kJoins << " joins ending at " << endings.size()
                           << " steps";
  std::printf("open handles: %d before, %d after %d joins ending at %zu steps\n", before, after,
              kJoins, endings.size());
  // The total above tells that something leaked; this tells which ending did, and also shows a
  // gain and a loss that cancel out in the total.
  for (const auto& [name, grown] : growth) {
    EXPECT_EQ(grown, 0) << name;
  }
}

}  // namespace
}  // namespace vorlandix::testing
