// Faults that the Windows file system adds: a file that another program holds open cannot be
// replaced, since the runtime opens files without sharing them for deletion.
#include <gtest/gtest.h>

#include "support/file_io.h"
#include "tests/faults/fault_table.h"

namespace vorlandix::testing {
namespace {

TEST(JoinFaultWinTest, OutputHeldOpenByAnotherProgramIsNotReplaced) {
  int holder = 0;
  ExpectFaultEnding(
      Fault("OutputHeldOpen", {JoinMessage::kOutputOpenFailed}, {"a.wav", "b.wav", "out.wav"})
          .Before([&](FaultFolder& f) {
            WriteBytes(f.out, {'o', 'l', 'd'});
            holder = FileOpen(f.out.c_str(), 1);
            ASSERT_NE(holder, 0);
          })
          .After([&](FaultFolder&) { FileClose(holder); }));
}

}  // namespace
}  // namespace vorlandix::testing
