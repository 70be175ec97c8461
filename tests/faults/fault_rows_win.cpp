// Faults that the Windows file system adds: a file that another program holds open cannot be
// replaced, since the runtime opens files without sharing them for deletion.
#include <gtest/gtest.h>

#include <memory>

#include "support/files/file_io.h"
#include "tests/faults/fault_rows.h"

namespace vorlandix::testing {

std::vector<Fault> PlatformFaults() {
  auto holder = std::make_shared<int>(0);
  return {
      Fault("OutputHeldOpenByAnotherProgram", {JoinMessage::kOutputOpenFailed},
            {"a.wav", "b.wav", "out.wav"})
          .Before([holder](FaultFolder& f) {
            f.WriteOldOutput();
            *holder = FileOpen(f.out.c_str(), ReadOnly::kYes);
            ASSERT_NE(*holder, 0);
          })
          .After([holder](FaultFolder&) { FileClose(*holder); }),
  };
}

}  // namespace vorlandix::testing
