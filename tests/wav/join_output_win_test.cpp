// What a replaced file keeps on Windows, where a rename would give it the new file's
// attributes; and a device given as the output (a name the system reserves, in any folder),
// which is refused before anything is asked or written.
#include <windows.h>

#include "tests/wav/output_fixture.h"

namespace vorlandix::testing {
namespace {

using Messages = std::vector<JoinMessage>;

TEST_F(OutputTest, ReplacedFileKeepsItsAttributes) {
  constexpr DWORD kSet = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  WriteBytes(out_, {'o', 'l', 'd'});
  ASSERT_TRUE(SetFileAttributesA(out_.c_str(), kSet));
  EXPECT_TRUE(Run());
  EXPECT_EQ(ReadBytes(out_), Joined());
  EXPECT_EQ(GetFileAttributesA(out_.c_str()) & kSet, kSet);
  EXPECT_TRUE(Temporaries(Names()).empty());
}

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
