// The output run's steps taken one by one, as a caller that makes several outputs takes them:
// each output complete and flushed first, then all named.
#include <memory>

#include "tests/common/written_files.h"
#include "tests/wav/output_fixture.h"
#include "wav/engine/output_run.h"

namespace vorlandix::testing {
namespace {

using NameList = std::vector<std::string>;

// Three outputs of the join of a.wav and b.wav, each completed: none has its name until it is
// named, naming shows no message of its own, and the one abandoned after it was completed
// leaves nothing behind.
TEST_F(OutputTest, CompletedOutputsTakeTheirNamesOnlyWhenNamed) {
  const JoinPlan plan = Request();
  Bytes data = Samples(300, 1);
  Bytes second = Samples(100, 2);
  data.insert(data.end(), second.begin(), second.end());
  std::vector<std::unique_ptr<OutputRun>> runs;
  for (const char* name : {"one.wav", "two.wav", "three.wav"}) {
    runs.push_back(std::make_unique<OutputRun>(plan.output.header, data.size(), -1, services_));
    OutputRun& run = *runs.back();
    run.UseTarget(dir_.File(name));
    ASSERT_TRUE(run.Open({{a_.c_str(), 0}, {b_.c_str(), 0}}));
    ASSERT_TRUE(run.Write(data.data(), data.size()));
    ASSERT_TRUE(run.Complete(data.size()));
  }
  EXPECT_EQ(FilesBeingWrittenIn(dir_.path()), 3u);
  NameList names = Names();
  EXPECT_EQ(names.size() - Temporaries(names).size(), 2u) << "no output has its name yet";

  EXPECT_FALSE(runs[2]->Fail());
  EXPECT_TRUE(runs[0]->Name());
  EXPECT_TRUE(runs[1]->Name());
  EXPECT_EQ(Names(), (NameList{"a.wav", "b.wav", "one.wav", "two.wav"}));
  EXPECT_EQ(FilesBeingWrittenIn(dir_.path()), 0u);
  EXPECT_EQ(ReadBytes(dir_.File("one.wav")), Joined());
  EXPECT_EQ(ReadBytes(dir_.File("two.wav")), Joined());
  EXPECT_TRUE(services_.messages.empty());
}

}  // namespace
}  // namespace vorlandix::testing
