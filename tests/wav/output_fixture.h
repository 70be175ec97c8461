#pragma once
// A folder with two listed inputs and the join of them, for the tests of what the join does
// to its output's name: a.wav (300 data bytes) then b.wav (100), joined into out.wav unless a
// test names the output otherwise.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/common/dialog_plan.h"
#include "tests/common/temp_dir.h"
#include "tests/common/wav_builder.h"
#include "tests/wav/join_recorder.h"
#include "wav/engine/join.h"
#include "wav/format/probe.h"

namespace vorlandix::testing {

class OutputTest : public ::testing::Test {
 protected:
  using Bytes = std::vector<uint8_t>;

  OutputTest() {
    WriteBytes(a_, CanonicalWav({}, Samples(300, 1)));
    WriteBytes(b_, CanonicalWav({}, Samples(100, 2)));
    services_.outputPath = out_;
  }

  // a.wav then b.wav, or the other way round.
  JoinPlan Request(bool reversed = false) const {
    std::vector<PlannedInput> entries{{a_, 300}, {b_, 100}};
    if (reversed) {
      std::swap(entries[0], entries[1]);
    }
    return testing::DialogPlanOf(std::move(entries), a_);
  }
  static Bytes Joined(bool reversed = false) {
    Bytes first = Samples(300, 1);
    Bytes second = Samples(100, 2);
    if (reversed) {
      std::swap(first, second);
    }
    first.insert(first.end(), second.begin(), second.end());
    return CanonicalWav({}, first);
  }

  bool Run(RecordingServices& services, bool reversed = false) {
    BufferCopier copier(kDialogBlockSize);
    return JoinWavs(Request(reversed), services, copier);
  }
  bool Run() { return Run(services_); }

  // The names in a folder (the test's own by default), sorted.
  std::vector<std::string> Names(const std::filesystem::path& folder) const {
    return SortedNames(folder);
  }
  std::vector<std::string> Names() const { return Names(dir_.path()); }
  static std::vector<std::string> Temporaries(const std::vector<std::string>& names) {
    std::vector<std::string> found;
    std::copy_if(names.begin(), names.end(), std::back_inserter(found),
                 [](const std::string& name) { return name.rfind("~vorlandix-", 0) == 0; });
    return found;
  }

  TempDir dir_;
  std::string a_ = dir_.File("a.wav");
  std::string b_ = dir_.File("b.wav");
  std::string out_ = dir_.File("out.wav");
  RecordingServices services_;
};

}  // namespace vorlandix::testing
