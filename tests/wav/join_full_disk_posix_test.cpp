// A full disk during the join, made real by a file-size limit: in a child process whose files
// may not grow past a given size, with SIGXFSZ ignored, a write across the limit comes back
// short and the next one fails with EFBIG, as on a disk that filled up.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/common/dialog_plan.h"
#include "tests/common/temp_dir.h"
#include "tests/common/wav_builder.h"
#include "tests/wav/join_recorder.h"
#include "wav/engine/join.h"
#include "wav/format/probe.h"

namespace vorlandix {
namespace {

using testing::CanonicalWav;
using testing::ReadBytes;
using testing::Samples;
using testing::SortedNames;
using testing::WriteBytes;

constexpr int kChildCompleted = 100;
constexpr int kChildSilent = 101;

// Runs the join in a child limited to `limit` bytes a file; returns the child's last message
// as its exit status.
int JoinOnAFullDisk(const JoinPlan& request, const std::string& out, rlim_t limit) {
  pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit fileSize{limit, limit};
    setrlimit(RLIMIT_FSIZE, &fileSize);
    testing::RecordingServices services;
    services.outputPath = out;
    BufferCopier copier(kDialogBlockSize);
    bool completed = JoinWavs(request, services, copier);
    _exit(completed                   ? kChildCompleted
          : services.messages.empty() ? kChildSilent
                                      : static_cast<int>(services.messages.back()));
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct FullDiskCase {
  const char* name;
  rlim_t limit;
  bool outputExists;
  JoinMessage message;
};

void PrintTo(const FullDiskCase& c, std::ostream* os) {
  *os << c.name;
}

class JoinFullDiskTest : public ::testing::TestWithParam<FullDiskCase> {};

TEST_P(JoinFullDiskTest, GivesTheWriteMessageAndLeavesNoOutput) {
  testing::TempDir dir;
  std::string a = dir.File("a.wav");
  std::string b = dir.File("b.wav");
  std::string out = dir.File("out.wav");
  WriteBytes(a, CanonicalWav({}, Samples(40000, 1)));
  WriteBytes(b, CanonicalWav({}, Samples(400, 2)));
  JoinPlan request = testing::DialogPlanOf({{a, 40000}, {b, 400}}, b);
  if (GetParam().outputExists) {
    WriteBytes(out, {'o', 'l', 'd'});
  }

  EXPECT_EQ(JoinOnAFullDisk(request, out, GetParam().limit), static_cast<int>(GetParam().message));

  std::vector<std::string> names = SortedNames(dir.path());
  if (GetParam().outputExists) {
    EXPECT_EQ(names, (std::vector<std::string>{"a.wav", "b.wav", "out.wav"}));
    EXPECT_EQ(ReadBytes(out), (std::vector<unsigned char>{'o', 'l', 'd'}));
  } else {
    EXPECT_EQ(names, (std::vector<std::string>{"a.wav", "b.wav"}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Limits, JoinFullDiskTest,
    ::testing::Values(FullDiskCase{"DuringTheHeader", 20, false, JoinMessage::kHeaderWriteFailed},
                      FullDiskCase{"InTheMiddleOfABlock", 44 + 16384 + 1000, false,
                                   JoinMessage::kDataWriteFailed},
                      FullDiskCase{"InTheMiddleOfABlockWhileReplacing", 44 + 16384 + 1000, true,
                                   JoinMessage::kDataWriteFailed}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace vorlandix
