// The seven system sets on Wine's real libraries: what start-up binds and does, what shutdown
// leaves behind, COM's two unusual answers, and start-up in a fresh process with one system
// library disabled through Wine's DLL overrides.
#include "support/binder/support_startup.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "support/binder/library_sets.h"
#include "support/cpu/cpu_info.h"

namespace vorlandix {
namespace {

std::vector<LibrarySet*> SetsInStartOrder() {
  return {&ComSet,          &MultimediaSet, &ShellSet,      &CommonControlsSet,
          &CommonDialogSet, &RichEditSet,   &InputMethodSet};
}

class SupportStartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (LibrarySet* set : SetsInStartOrder()) {
      ASSERT_EQ(set->ReferenceCount(), 0) << set->FileName() << " left bound by another test";
    }
  }
};

TEST_F(SupportStartupTest, StartupBindsEverySetAndDoesItsWork) {
  ASSERT_EQ(SupportStartup(), 1);
  for (LibrarySet* set : SetsInStartOrder()) {
    EXPECT_EQ(set->ReferenceCount(), 1) << set->FileName();
    ASSERT_EQ(set->Module(), GetModuleHandleA(set->FileName())) << set->FileName();
    for (int32_t i = 0; i < set->ExportCount(); ++i) {
      EXPECT_EQ(set->Slot(i), GetProcAddress(set->Module(), set->ExportName(i)))
          << set->ExportName(i);
    }
  }
  // The typed members the pickers call hold the exports of their own names.
  auto proc = [](const LibrarySet& set, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(set.Module(), name));
  };
  EXPECT_EQ(reinterpret_cast<void*>(ComSet.Functions()->CoTaskMemFree),
            proc(ComSet, "CoTaskMemFree"));
  EXPECT_EQ(reinterpret_cast<void*>(ShellSet.Functions()->SHBrowseForFolder),
            proc(ShellSet, "SHBrowseForFolder"));
  EXPECT_EQ(reinterpret_cast<void*>(ShellSet.Functions()->SHGetPathFromIDList),
            proc(ShellSet, "SHGetPathFromIDList"));
  EXPECT_EQ(reinterpret_cast<void*>(CommonDialogSet.Functions()->GetOpenFileNameA),
            proc(CommonDialogSet, "GetOpenFileNameA"));
  EXPECT_EQ(reinterpret_cast<void*>(CommonDialogSet.Functions()->GetSaveFileNameA),
            proc(CommonDialogSet, "GetSaveFileNameA"));

  EXPECT_EQ(CoInitialize(nullptr), S_FALSE) << "COM initialised on this thread";
  CoUninitialize();
  WNDCLASSA progress;
  EXPECT_TRUE(GetClassInfoA(nullptr, "msctls_progress32", &progress));
  EXPECT_EQ(MultimediaSet.PeriodInForce(), 1u);
  EXPECT_GE(MultimediaSet.Caps().wPeriodMin, 1u);
  EXPECT_EQ(SupportMmxFlag(), CpuFeatureFlags() & kCpuFeatureMmx);
  EXPECT_NE(SupportMmxFlag(), 0u) << "every processor Wine runs on has MMX";

  SupportShutdown();
  for (LibrarySet* set : SetsInStartOrder()) {
    EXPECT_EQ(set->ReferenceCount(), 0) << set->FileName();
    EXPECT_EQ(set->Module(), nullptr) << set->FileName();
  }
  EXPECT_EQ(ComSet.Functions(), nullptr);
  EXPECT_EQ(ShellSet.Functions(), nullptr);
  EXPECT_EQ(CommonDialogSet.Functions(), nullptr);
  EXPECT_EQ(MultimediaSet.PeriodInForce(), 0u);
  EXPECT_EQ(CoInitialize(nullptr), S_OK) << "shutdown uninitialised COM";
  CoUninitialize();
}

TEST_F(SupportStartupTest, SecondBindingKeepsASetUntilItsSecondRelease) {
  ASSERT_EQ(ShellSet.Bind(), 1);
  ASSERT_EQ(ShellSet.Bind(), 1);
  ShellSet.Release();
  EXPECT_NE(ShellSet.Functions(), nullptr);
  EXPECT_NE(ShellSet.Module(), nullptr);
  ShellSet.Release();
  EXPECT_EQ(ShellSet.Functions(), nullptr);
  EXPECT_EQ(ShellSet.Module(), nullptr);
}

// COM already initialised on the thread (S_FALSE) is a success, and the set still makes its
// uninitialise: after the test's own one, COM is then fully down again.
TEST_F(SupportStartupTest, ComAlreadyInitialisedStillGetsItsUninitialise) {
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  ASSERT_EQ(ComSet.Bind(), 1);
  ComSet.Release();
  CoUninitialize();
  EXPECT_EQ(CoInitialize(nullptr), S_OK);
  CoUninitialize();
}

// A thread in the multithreaded apartment refuses CoInitialize with a negative result.
TEST_F(SupportStartupTest, RefusedComInitialisationFailsTheSet) {
  std::thread([] {
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    EXPECT_EQ(ComSet.Bind(), 0);
    EXPECT_EQ(ComSet.Functions(), nullptr);
    EXPECT_EQ(ComSet.ReferenceCount(), 0);
    CoUninitialize();
  }).join();
}

struct MissingLibraryCase {
  const char* library;
  int boundSets;  // how many sets, in start-up order, are bound afterwards
};

void PrintTo(const MissingLibraryCase& c, std::ostream* os) {
  *os << c.library;
}

// Starts the reporting program that lies next to this test, with one system library disabled
// for that program alone through Wine's per-program DLL overrides; returns its exit code.
constexpr char kReportProgram[] = "startup_report.exe";
constexpr char kProgramKey[] = "Software\\Wine\\AppDefaults\\startup_report.exe";
constexpr char kOverridesKey[] = "Software\\Wine\\AppDefaults\\startup_report.exe\\DllOverrides";

DWORD RunStartupReport(const char* disabledLibrary) {
  HKEY key;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, kOverridesKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    ADD_FAILURE() << "cannot write the DLL overrides";
    return 0;
  }
  // An empty load order disables the library.
  RegSetValueExA(key, disabledLibrary, 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1);
  RegCloseKey(key);

  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string program(path);
  program = program.substr(0, program.find_last_of('\\') + 1) + kReportProgram;
  std::string commandLine = "\"" + program + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  DWORD code = 0;
  if (CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                     &startup, &process)) {
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  } else {
    ADD_FAILURE() << "cannot start " << program;
  }
  RegDeleteKeyA(HKEY_CURRENT_USER, kOverridesKey);
  RegDeleteKeyA(HKEY_CURRENT_USER, kProgramKey);
  return code;
}

class MissingLibraryTest : public ::testing::TestWithParam<MissingLibraryCase> {};

// Start-up stops at the set whose library is missing: the sets before it stay bound (COM stays
// initialised), none after it is tried, and the MMX flag is recorded all the same.
TEST_P(MissingLibraryTest, StartupStopsAtTheMissingLibrary) {
  const MissingLibraryCase& c = GetParam();
  DWORD report = RunStartupReport(c.library);
  DWORD bound = (1u << c.boundSets) - 1;
  EXPECT_EQ(report & 0x7F, bound);
  EXPECT_EQ((report >> 7) & 1, c.boundSets == 7 ? 1u : 0u) << "result";
  EXPECT_EQ((report >> 8) & 1, 1u) << "MMX flag recorded";
  EXPECT_EQ((report >> 9) & 1, c.boundSets >= 1 ? 1u : 0u) << "COM initialised";
}

INSTANTIATE_TEST_SUITE_P(
    Overrides, MissingLibraryTest,
    ::testing::Values(MissingLibraryCase{"vorlandix-none", 7}, MissingLibraryCase{"ole32", 0},
                      MissingLibraryCase{"winmm", 1}, MissingLibraryCase{"shell32", 2},
                      MissingLibraryCase{"comctl32", 3}, MissingLibraryCase{"comdlg32", 4},
                      MissingLibraryCase{"riched32", 5},
                      // Wine's comctl32 imports imm32, so without it the
                      // common controls set fails first.
                      MissingLibraryCase{"imm32", 3}));

}  // namespace
}  // namespace vorlandix
