#pragma once
// Faults that strike a join from outside: a file changed or cut while it is read, a descriptor
// that fails, a disk that fills, an output folder that goes away, rights the user lacks. Every
// row of a fault table runs one join of two listed files in a fresh folder and ends with the
// same checks: the messages of its ending, the files left in the folder, no partial output
// (a complete one when the row completes), an old output as it was, and inputs whose checksums
// are what they were before the join, or right after the fault itself changed them.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/common/temp_dir.h"
#include "tests/wav/join_recorder.h"
#include "wav/engine/join.h"

namespace vorlandix::testing {

using Messages = std::vector<JoinMessage>;

// a.wav holds 40000 data bytes (three blocks of the dialog's copier), b.wav 400; both listed,
// joined into out.wav beside them unless a row moves the output.
class FaultFolder {
  TempDir dir_;  // first: the members below are named inside it

 public:
  static constexpr uint32_t kFirstDataSize = 40000;
  static constexpr uint32_t kSecondDataSize = 400;

  FaultFolder();
  std::string File(const std::string& name) const { return dir_.File(name); }
  const std::filesystem::path& path() const { return dir_.path(); }

  // Every file and folder below the folder, as sorted relative names ("sub/out.wav").
  std::vector<std::string> Names() const;
  // Takes the checksums of the inputs and of the output's name: what the join must leave.
  void Record();
  // Takes the inputs' checksums again, after a fault changed them during the join.
  void RecordInputs();
  // Takes the output name's checksum again, after a fault took away the user's old file.
  void RecordOutput();
  std::vector<std::optional<uint64_t>> Checksums() const;
  const std::vector<std::optional<uint64_t>>& recorded() const { return recorded_; }
  // The complete join of the inputs as they were written.
  std::vector<uint8_t> Joined() const;
  // An old file of the output's name, which the user agrees to replace.
  void WriteOldOutput() const;
  // The output goes into a new folder "sub".
  void MoveOutputToSubfolder();

  JoinPlan request;
  std::string out;

 private:
  std::vector<std::optional<uint64_t>> recorded_;
};

// FNV-1a of a file's bytes; nullopt when there is no file to read.
std::optional<uint64_t> Checksum(const std::string& path);

// One row: what goes wrong, and how the join must end. The setters name the fault's parts.
struct Fault {
  using FolderStep = std::function<void(FaultFolder&)>;
  using BlockStep = std::function<void(FaultFolder&, uint64_t copied)>;
  using AnswerStep = std::function<void(RecordingServices&)>;

  Fault(const char* rowName, Messages endMessages, std::vector<std::string> names)
      : name(rowName), messages(std::move(endMessages)), namesAfter(std::move(names)) {}
  // After listing, before the join.
  Fault& Before(FolderStep step) { return Set(&before, std::move(step)); }
  // After every block the join copied.
  Fault& During(BlockStep step) { return Set(&during, std::move(step)); }
  // How the user answers the join's questions (by default: the output's name, and Yes).
  Fault& Answers(AnswerStep step) { return Set(&answers, std::move(step)); }
  // Once the join has ended, before the checks.
  Fault& After(FolderStep step) { return Set(&after, std::move(step)); }
  // From this block on, the first input's reads fail in the system.
  Fault& FailReadsFrom(int block) { return Set(&failingReadBlock, block); }
  // When the last block is in the output, the output's descriptor is closed behind the
  // join's back, so that the join's own close fails.
  Fault& FailOutputClose() { return Set(&failOutputClose, true); }
  // While the join runs, a file may hold no more than this.
  Fault& DiskLimit(uint64_t bytes) { return Set(&diskLimit, bytes); }
  // The join runs as a user whom file permissions bind.
  Fault& AsOrdinaryUser() { return Set(&asOrdinaryUser, true); }

  const char* name;
  Messages messages;  // {kCompleted}: the row's join completes
  std::vector<std::string> namesAfter;
  FolderStep before;
  BlockStep during;
  AnswerStep answers;
  FolderStep after;
  int failingReadBlock = 0;
  bool failOutputClose = false;
  uint64_t diskLimit = 0;
  bool asOrdinaryUser = false;

 private:
  template <typename T>
  Fault& Set(T* field, T value) {
    *field = std::move(value);
    return *this;
  }
};

inline void PrintTo(const Fault& fault, std::ostream* os) {
  *os << fault.name;
}

// Whether this platform can make the row's fault (a file-size limit, an ordinary user).
bool CanMake(const Fault& fault);

// Runs the row's join and checks its ending; skips the test where the platform cannot make
// the row's fault.
void ExpectFaultEnding(const Fault& fault);

}  // namespace vorlandix::testing
