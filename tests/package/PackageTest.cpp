/*
 * Installs the finished build into a scratch directory and uses it as an outside project would.
 * InstalledTree runs the install in SetUp, so each of its tests has a prefix of its own; they
 * check the installed files and build and run a small application through find_package and through
 * pkg-config. A separate test configures a parent project that takes in the checkout as a
 * subdirectory. The outside programs are started through RunOk, which records a failure with the
 * program's output but does not stop the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Program.h"
#include "support/ScratchDir.h"

namespace {

const char* const kCMake = QIMBA_CMAKE_COMMAND;
const char* const kAppSource = QIMBA_SOURCE_DIR "/tests/package/data/app";
// Has to match the line printed by data/app/main.cpp: 4 is the number of class names listed there,
// and the other two values are printed from IDOK and IDCANCEL.
const char* const kExpectedOutput = "created 4 layers, IDOK=1 IDCANCEL=2\n";

// The CMake options that make a build use this build's generator and compilers.
std::vector<std::string> BuildToolOptions() {
  return {"-G", QIMBA_CMAKE_GENERATOR, "-DCMAKE_MAKE_PROGRAM=" QIMBA_MAKE_PROGRAM,
          "-DCMAKE_CXX_COMPILER=" QIMBA_CXX_COMPILER, "-DCMAKE_C_COMPILER=" QIMBA_C_COMPILER,
          "-DCMAKE_BUILD_TYPE=Debug"};
}

// Runs a program and fails the test with its output when it does not succeed.
qtest::ProgramResult RunOk(const std::string& strPath, const std::vector<std::string>& args,
                           const std::vector<std::pair<std::string, std::string>>& env = {}) {
  qtest::ProgramResult result = qtest::RunProgram(strPath, args, env);
  // EXPECT, because gtest's ASSERT macros work only in functions that return void. The caller goes
  // on after a failure, so later steps may fail as a result of the first.
  EXPECT_EQ(0, result.nExitCode) << strPath << "\n" << result.strOutput << result.strErrors;
  return result;
}

// This build tree installed into a fresh prefix.
class InstalledTree : public testing::Test {
 protected:
  void SetUp() override {
    // cmake --install copies what has been built and builds nothing itself, so the build tree must
    // be complete before these tests run.
    RunOk(kCMake, {"--install", QIMBA_BINARY_DIR, "--prefix", Prefix()});
  }
  std::string Prefix() const { return m_dir.Host("prefix"); }

  qtest::ScratchDir m_dir;
};

TEST_F(InstalledTree, HoldsLibrariesHeadersToolsAndPackageFiles) {
  const char* const kInstalled[] = {
      "lib/libQimba.a", "lib/libqhost.a", "lib/libqimbadll.a",
      "include/Qimba/QimbaLayer.h", "include/Qimba/inner/MVLog.h",
      "include/Qimba/controls/QimbaButton.h", "include/Qimba/windows.h",
      "include/Qimba/qhost/winuser.h", "include/QimbaHost/qhost/hostctl.h",
      "include/QimbaHost/qhost/display.h", "bin/QimbaCaptureScreen", "bin/QimbaPack", "bin/QimbaLog",
      "lib/cmake/Qimba/QimbaConfig.cmake", "lib/cmake/Qimba/QimbaConfigVersion.cmake",
      "lib/cmake/Qimba/QimbaTargets.cmake", "lib/pkgconfig/qimba.pc"};
  for (const char* pPath : kInstalled) {
    // Names each missing file and goes on, so one run shows the whole list.
    EXPECT_TRUE(qtest::HostFileExists(Prefix() + "/" + pPath)) << pPath;
  }
  // The host's control headers are not beside windows.h.
  EXPECT_FALSE(qtest::HostFileExists(Prefix() + "/include/Qimba/qhost/hostctl.h"));
}

TEST_F(InstalledTree, ApplicationBuildsWithFindPackageAndRuns) {
  std::vector<std::string> configure = {"-S", kAppSource, "-B", m_dir.Host("build"),
                                        "-DCMAKE_PREFIX_PATH=" + Prefix()};
  for (const std::string& strOption : BuildToolOptions()) configure.push_back(strOption);
  RunOk(kCMake, configure);
  RunOk(kCMake, {"--build", m_dir.Host("build")});

  // The program is expected directly in the build directory, under the name app.
  qtest::ProgramResult run = RunOk(m_dir.Host("build/app"), {});
  EXPECT_EQ(kExpectedOutput, run.strOutput);
}

TEST_F(InstalledTree, ApplicationBuildsWithPkgConfigAndRuns) {
  // main.cpp stands before the pkg-config flags because a linker takes from a static library only
  // what earlier inputs still need. The $( ) is expanded by the shell, which is why the command
  // goes through /bin/sh.
  const std::string strCommand = std::string(QIMBA_CXX_COMPILER) + " -o " + m_dir.Host("app") +
                                 " " + kAppSource + "/main.cpp $(pkg-config --cflags --libs qimba)";
  // PKG_CONFIG_PATH is searched before the default directories, so the qimba.pc of this prefix is
  // found ahead of an installed one.
  RunOk("/bin/sh", {"-c", strCommand}, {{"PKG_CONFIG_PATH", Prefix() + "/lib/pkgconfig"}});

  qtest::ProgramResult run = RunOk(m_dir.Host("app"), {});
  EXPECT_EQ(kExpectedOutput, run.strOutput);
}

// A checkout added with add_subdirectory configures without the test and
// benchmark libraries: they are not looked for at all.
TEST(Subdirectory, ConfiguresWithoutTestOrBenchmarkLibraries) {
  qtest::ScratchDir dir;
  // The two DISABLE options make find_package treat GTest and benchmark as not found, even on a
  // machine that has them.
  std::vector<std::string> configure = {
      "-S", QIMBA_SOURCE_DIR "/tests/package/data/parent", "-B", dir.Host("build"),
      "-DQIMBA_CHECKOUT=" QIMBA_SOURCE_DIR, "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON",
      "-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON"};
  for (const std::string& strOption : BuildToolOptions()) configure.push_back(strOption);
  qtest::ProgramResult result = RunOk(kCMake, configure);
  EXPECT_EQ(std::string::npos, result.strOutput.find("GTest")) << result.strOutput;
  // Which of the two files appears depends on the generator: Ninja writes build.ninja, the
  // makefile generators write Makefile.
  EXPECT_TRUE(qtest::HostFileExists(dir.Host("build/build.ninja")) ||
              qtest::HostFileExists(dir.Host("build/Makefile")));
}

}  // namespace
