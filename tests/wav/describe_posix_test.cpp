// A FIFO under a WAV name: its plain open would wait for a writer that never comes.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "tests/common/temp_dir.h"
#include "wav/format/probe.h"
#include "wav/format/wav_description.h"

namespace vorlandix {
namespace {

TEST(DescribeFifoTest, AFifoIsRefusedWithoutBlocking) {
  testing::TempDir dir;
  std::string fifo = dir.File("pipe.wav");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  WavDescription d;
  DescribeWav(fifo.c_str(), &d);
  EXPECT_EQ(d.problem, WavProblem::kNotRegular);
  WavInfo info{};
  EXPECT_EQ(ProbeWav(fifo.c_str(), &info), 0);
}

}  // namespace
}  // namespace vorlandix
