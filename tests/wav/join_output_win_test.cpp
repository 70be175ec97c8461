// A device given as the output (a name the system reserves, in any folder) is refused before
// anything is asked or written.
#include "tests/wav/output_fixture.h"

namespace vorlandix::testing {
namespace {

using Messages = std::vector<JoinMessage>;

TEST_F(OutputTest, DeviceAsTheOutputIsRefused) {
  for (const std::string& device : {std::string("NUL"), dir_.File("NUL")}) {
    SCOPED_TRACE(device);
    RecordingServices services;
    services.outputPath = device;
    EXPECT_FALSE(Run(services));
    EXPECT_EQ(services.messages, Messages{JoinMessage::kOutputOpenFailed});
    EXPECT_EQ(services.overwriteQuestions, 0);
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.wav", "b.wav"}));
}

}  // namespace
}  // namespace vorlandix::testing
