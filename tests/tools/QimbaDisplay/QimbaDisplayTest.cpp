// The display helper run as its own process on a display file of the test.
#include <windows.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "qhost/display.h"

namespace {

struct ToolRun {
  int code;
  std::string output;  // stdout and stderr
};

class QimbaDisplayTool : public ::testing::Test {
 protected:
  void SetUp() override {
    m_strPath = "/tmp/qimba-display-tool-test-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
    unlink(m_strPath.c_str());
  }
  void TearDown() override { unlink(m_strPath.c_str()); }

  ToolRun run(const std::string& strArgs, const std::string& strSpec = "") {
    const std::string strCommand = "QIMBA_DISPLAY='" + (strSpec.empty() ? "virtual:" + m_strPath : strSpec) +
                                   "' QIMBA_DISPLAY_SIZE= " QIMBA_BINARY_DIR
                                   "/tools/QimbaDisplay/QimbaDisplay " + strArgs + " 2>&1";
    ToolRun r = {-1, ""};
    FILE* p = popen(strCommand.c_str(), "r");
    if (p == nullptr) return r;
    char buffer[512];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), p)) > 0) r.output.append(buffer, n);
    const int nStatus = pclose(p);
    r.code = WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
    return r;
  }

  std::string m_strPath;
};

TEST_F(QimbaDisplayTool, CreateInfoAndClear) {
  ToolRun r = run("create 40x20x32");
  ASSERT_EQ(0, r.code) << r.output;
  EXPECT_EQ("created virtual:" + m_strPath + " 40x20x32\n", r.output);
  r = run("info");
  ASSERT_EQ(0, r.code) << r.output;
  EXPECT_EQ("device: virtual:" + m_strPath + "\nsize: 40x20\ndepth: 32\naccess: read-write\n", r.output);
  for (const char* pColour : {"3366CC", "'#a0b1c2'"}) {
    r = run(std::string("clear ") + pColour);
    ASSERT_EQ(0, r.code) << r.output;
    std::string strError;
    auto pDisplay = qhost::open_display(("virtual:" + m_strPath).c_str(), nullptr, strError);
    ASSERT_TRUE(pDisplay) << strError;
    uint32_t v;
    std::memcpy(&v, pDisplay->pixels() + 19 * pDisplay->stride() + 39 * 4, 4);
    EXPECT_EQ(pColour[0] == '\'' ? 0x00A0B1C2u : 0x003366CCu, v);
    EXPECT_GT(pDisplay->frame_counter(), 0u);
  }
  r = run("clear");
  ASSERT_EQ(0, r.code) << r.output;
  // Remaking gives a display of the new size.
  ASSERT_EQ(0, run("create 8x4x16").code);
  EXPECT_NE(std::string::npos, run("info").output.find("size: 8x4\ndepth: 16\n"));
}

TEST_F(QimbaDisplayTool, BadArgumentsExitWithTwo) {
  const char* cases[] = {"", "frob", "info extra", "create", "create 10x10x24", "create 10x10",
                         "create 0x10x16", "clear 12345", "clear GG0000", "clear 1 2"};
  for (const char* pArgs : cases) {
    const ToolRun r = run(pArgs);
    EXPECT_EQ(2, r.code) << pArgs << ": " << r.output;
    EXPECT_NE(std::string::npos, r.output.find("usage: QimbaDisplay")) << pArgs;
  }
}

TEST_F(QimbaDisplayTool, FailuresExitWithOne) {
  struct Case {
    const char* args;
    std::string selection;
    const char* message;
  } cases[] = {
      {"info", "bogus", "names no display"},
      {"info", "fbdev:/dev/fb-none", "fbdev /dev/fb-none: No such file or directory"},
      {"create 10x10x16", "memory", "create makes a virtual display"},
      {"create 10x10x16", "virtual:/nonexistent-dir/display", "cannot create"},
      {"info", "x11:not-a-display", "cannot open X display"},
  };
  for (const Case& c : cases) {
    const ToolRun r = run(c.args, c.selection);
    EXPECT_EQ(1, r.code) << c.args << ": " << r.output;
    EXPECT_NE(std::string::npos, r.output.find(c.message)) << r.output;
  }
  // A damaged display file.
  ASSERT_EQ(0, run("create 10x10x16").code);
  ASSERT_EQ(0, truncate(m_strPath.c_str(), 100));
  const ToolRun r = run("info");
  EXPECT_EQ(1, r.code);
  EXPECT_NE(std::string::npos, r.output.find("bytes, its header asks for")) << r.output;
}

}  // namespace
