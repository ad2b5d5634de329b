/*
 * Checks what DebugBreak does with and without a handler, and which bytes the debug output calls
 * send to standard error. The handler belongs to the whole process, so a test that sets one must
 * put the old one back.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>
#include <windows.h>

#include <string>

#include "support/HostFiles.h"
#include "support/ScratchDir.h"
#include "qhost/hostctl.h"
#include "support/BreakCatcher.h"

namespace {

int g_nBreaks = 0;
void CountBreak() { ++g_nBreaks; }

TEST(DebugBreak, HandlerTakesTheBreakAndExecutionResumes) {
  g_nBreaks = 0;
  qhost::debug_break_handler pPrevious = qhost::set_debug_break_handler(&CountBreak);
  DebugBreak();
  DebugBreak();
  EXPECT_EQ(2, g_nBreaks);
  // Setting a handler returns the one it replaces, so this both restores the old one and proves
  // CountBreak was still installed.
  EXPECT_EQ(&CountBreak, qhost::set_debug_break_handler(pPrevious));
}

TEST(DebugBreak, BreakCatcherCountsBreaks) {
  qtest::BreakCatcher catcher;
  DebugBreak();
  EXPECT_EQ(1, catcher.Count());
}

// Runs in the death test's child process, so the lost handler and the core limit, set to zero to
// avoid a dump, do not reach other tests.
void BreakWithoutHandler() {
  struct rlimit noCore = {0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  qhost::set_debug_break_handler(nullptr);
  DebugBreak();
}

TEST(DebugBreakDeathTest, WithoutHandlerRaisesSigtrap) {
  EXPECT_EXIT(BreakWithoutHandler(), testing::KilledBySignal(SIGTRAP), "");
}

// Runs fn with standard error sent to a file and returns what was written.
template <typename Fn>
std::string CaptureStderr(Fn fn) {
  qtest::ScratchDir dir;
  std::string path = dir.Host("stderr");
  int fdFile = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
  int fdSaved = dup(STDERR_FILENO);
  dup2(fdFile, STDERR_FILENO);
  close(fdFile);
  fn();
  dup2(fdSaved, STDERR_FILENO);
  close(fdSaved);
  return qtest::ReadHostFile(path);
}

TEST(DebugOutput, WritesUtf8ToStandardError) {
  std::string text = CaptureStderr([] {
    OutputDebugStringW(u"caf\u00E9 \u20AC\r\n");
    OutputDebugStringA("narrow\n");
    OutputDebugStringW(nullptr);
    OutputDebugStringA(nullptr);
    OutputDebugStringW(u"\xD800!");
  });
  // Null strings add nothing, and the lone surrogate 0xD800 comes out as U+FFFD, the bytes EF BF
  // BD.
  EXPECT_EQ("caf\xC3\xA9 \xE2\x82\xAC\r\nnarrow\n\xEF\xBF\xBD!", text);
}

}  // namespace
