// The binding mechanism on a real library of the system: what a set does when its library, one
// of its names or its start work fails, and how references decide when work is done. msimg32 is
// a library nothing else in this program loads, so whether it is loaded shows what a set did.
#include "support/binder/library_set.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorlandix {
namespace {

constexpr char kLibrary[] = "msimg32.dll";

class RecordingSet : public LibrarySet {
 public:
  RecordingSet(const char* fileName, const std::vector<const char*>& names, int startResult = 1)
      : LibrarySet(fileName, names.data(), static_cast<int32_t>(names.size()), slots_),
        startResult_(startResult) {}

  int starts = 0;
  int boundWorks = 0;
  int releases = 0;

 private:
  int StartWork() override {
    ++starts;
    // The table is complete by the time the start work runs.
    for (int32_t i = 0; i < ExportCount(); ++i) {
      EXPECT_NE(Slot(i), nullptr) << ExportName(i);
    }
    return startResult_;
  }
  void BoundWork() override { ++boundWorks; }
  void ReleaseWork() override { ++releases; }

  FARPROC slots_[4] = {};
  int startResult_;
};

struct BindCase {
  const char* name;
  const char* fileName;
  std::vector<const char*> exports;
  int startResult;
  int bound;
  int starts;
};

void PrintTo(const BindCase& c, std::ostream* os) {
  *os << c.name;
}

class LibrarySetBindTest : public ::testing::TestWithParam<BindCase> {
 protected:
  void SetUp() override { ASSERT_EQ(GetModuleHandleA(kLibrary), nullptr) << "loaded before"; }
};

TEST_P(LibrarySetBindTest, BindsOnlyWhenLibraryNamesAndStartWorkAllSucceed) {
  const BindCase& c = GetParam();
  RecordingSet set(c.fileName, c.exports, c.startResult);
  EXPECT_EQ(set.Bind(), c.bound);
  EXPECT_EQ(set.starts, c.starts);
  EXPECT_EQ(set.boundWorks, c.bound);
  EXPECT_EQ(set.ReferenceCount(), c.bound);
  EXPECT_EQ(set.Module() != nullptr, c.bound == 1);
  // A failed binding leaves the library unloaded.
  EXPECT_EQ(set.Module(), GetModuleHandleA(c.fileName));
  if (c.bound == 1) {
    for (int32_t i = 0; i < set.ExportCount(); ++i) {
      EXPECT_EQ(set.Slot(i), GetProcAddress(set.Module(), c.exports[static_cast<size_t>(i)]));
    }
  }
  set.Release();
  EXPECT_EQ(set.releases, c.bound);
  EXPECT_EQ(set.Module(), nullptr);
  EXPECT_EQ(GetModuleHandleA(c.fileName), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LibrarySetBindTest,
    ::testing::Values(
        BindCase{"MissingLibrary", "vorlandix-absent.dll", {"AlphaBlend"}, 1, 0, 0},
        BindCase{
            "AllNamesFound", kLibrary, {"AlphaBlend", "GradientFill", "TransparentBlt"}, 1, 1, 1},
        BindCase{"NoNamesOnlyLoads", kLibrary, {}, 1, 1, 1},
        BindCase{"FirstNameMissing", kLibrary, {"AlphaBlendX", "GradientFill"}, 1, 0, 0},
        BindCase{"LaterNameMissing", kLibrary, {"AlphaBlend", "GradientFill", "Absent"}, 1, 0, 0},
        BindCase{"StartWorkFails", kLibrary, {"AlphaBlend"}, 0, 0, 1}),
    [](const ::testing::TestParamInfo<BindCase>& param) { return param.param.name; });

TEST(LibrarySetTest, OnlyFirstBindingAndLastReleaseDoWork) {
  std::vector<const char*> names = {"AlphaBlend"};
  RecordingSet set(kLibrary, names);
  ASSERT_EQ(set.Bind(), 1);
  HMODULE module = set.Module();
  ASSERT_EQ(set.Bind(), 1);
  EXPECT_EQ(set.ReferenceCount(), 2);
  EXPECT_EQ(set.starts, 1);
  EXPECT_EQ(set.boundWorks, 1);

  set.Release();
  EXPECT_EQ(set.ReferenceCount(), 1);
  EXPECT_EQ(set.Module(), module);
  EXPECT_EQ(set.releases, 0);
  set.Release();
  EXPECT_EQ(set.ReferenceCount(), 0);
  EXPECT_EQ(set.releases, 1);
  EXPECT_EQ(GetModuleHandleA(kLibrary), nullptr);

  // A release without a binding changes nothing; a new binding starts from the beginning.
  set.Release();
  EXPECT_EQ(set.ReferenceCount(), 0);
  EXPECT_EQ(set.releases, 1);
  ASSERT_EQ(set.Bind(), 1);
  EXPECT_EQ(set.starts, 2);
  EXPECT_EQ(set.ReferenceCount(), 1);
  set.Release();
}

}  // namespace
}  // namespace vorlandix
