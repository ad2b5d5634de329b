// The host's control headers are for the host, tools and tests: the framework
// and applications that link only the framework do not reach them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Program.h"
#include "support/ScratchDir.h"

namespace {

// Each command of the build's compile_commands.json that compiles a file below
// libQimba/.
std::vector<std::string> FrameworkCompileCommands() {
  const std::string strDatabase = qtest::ReadHostFile(QIMBA_BINARY_DIR "/compile_commands.json");
  std::vector<std::string> commands;
  // The macro joins the literals around it into one string. The match depends on the exact spacing
  // of the JSON text, as there is no parser here.
  const std::string strFileKey = "\"file\": \"" QIMBA_SOURCE_DIR "/libQimba/";
  size_t nAt = 0;
  while ((nAt = strDatabase.find("\"command\": \"", nAt)) != std::string::npos) {
    // An entry runs from its command to the next closing brace, so "file" has to come after
    // "command" and no brace may stand between them. Without a closing brace nEnd is npos, and the
    // next find ends the loop.
    const size_t nEnd = strDatabase.find('}', nAt);
    const std::string strEntry = strDatabase.substr(nAt, nEnd - nAt);
    if (strEntry.find(strFileKey) != std::string::npos) commands.push_back(strEntry);
    nAt = nEnd;
  }
  return commands;
}

TEST(ModuleBoundary, FrameworkSourcesAreCompiledWithoutTheHostControls) {
  const std::vector<std::string> commands = FrameworkCompileCommands();
  // With an empty list the loop below would pass without checking anything, so a scan that stops
  // matching has to fail here.
  ASSERT_GT(commands.size(), 50u);
  for (const std::string& strCommand : commands) {
    // Finding the ordinary include directory shows that the entry really spells out its paths;
    // only then does the absence of the control directory say something.
    EXPECT_NE(std::string::npos, strCommand.find("/host/include")) << strCommand;
    EXPECT_EQ(std::string::npos, strCommand.find("/host/control")) << strCommand;
  }
}

TEST(ModuleBoundary, InstalledFrameworkTargetDoesNotReachTheHostControls) {
  qtest::ScratchDir dir;
  const std::string strCMake = QIMBA_CMAKE_COMMAND;
  // Installs into a private prefix, so the project below is configured against the installed
  // package.
  qtest::ProgramResult install =
      qtest::RunProgram(strCMake, {"--install", QIMBA_BINARY_DIR, "--prefix", dir.Host("prefix")});
  ASSERT_EQ(0, install.nExitCode) << install.strOutput << install.strErrors;
  qtest::ProgramResult configure = qtest::RunProgram(
      strCMake, {"-S", QIMBA_SOURCE_DIR "/tests/package/data/boundary", "-B", dir.Host("build"),
                 "-G", QIMBA_CMAKE_GENERATOR, "-DCMAKE_MAKE_PROGRAM=" QIMBA_MAKE_PROGRAM,
                 "-DCMAKE_CXX_COMPILER=" QIMBA_CXX_COMPILER, "-DCMAKE_PREFIX_PATH=" + dir.Host("prefix")});
  ASSERT_EQ(0, configure.nExitCode) << configure.strOutput << configure.strErrors;

  // The tool target goes first: its success shows that package and compiler work, so the failure
  // expected next is not a general one.
  qtest::ProgramResult tool = qtest::RunProgram(strCMake, {"--build", dir.Host("build"), "--target", "tool_side"});
  EXPECT_EQ(0, tool.nExitCode) << tool.strOutput << tool.strErrors;
  qtest::ProgramResult framework =
      qtest::RunProgram(strCMake, {"--build", dir.Host("build"), "--target", "framework_side"});
  EXPECT_NE(0, framework.nExitCode);
  // A build can fail for many reasons; the header's name in the output ties the failure to the
  // include.
  EXPECT_NE(std::string::npos, framework.strOutput.find("qhost/hostctl.h")) << framework.strOutput;
}

}  // namespace
