// The display helper run as its own process on a display file of the test.
#include <windows.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "qhost/display.h"
#include "support/Program.h"

namespace {

// The exit code is -1 when the command could not be started or did not exit normally, so it cannot
// be mistaken for the tool's own 0, 1 or 2.
struct ToolRun {
  int code;
  std::string output;  // stdout and stderr
};

class QimbaDisplayTool : public ::testing::Test {
 protected:
  // The process id and the test's name keep the display files of tests running side by side apart.
  // A file left by an earlier process with the same id is removed, so a test starts without a
  // display.
  void SetUp() override {
    m_strPath = "/tmp/qimba-display-tool-test-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
    unlink(m_strPath.c_str());
  }
  void TearDown() override { unlink(m_strPath.c_str()); }

  // Runs the tool through the shell. strArgs is pasted in unquoted, so the shell splits it into
  // words and a character special to it needs quotes of its own. An empty strSpec selects the
  // test's own display file.
  ToolRun run(const std::string& strArgs, const std::string& strSpec = "") {
    // The assignments before the program's name hold for this one command and override what the
    // test's environment has. The parentheses are needed, as + binds tighter than ?:.
    const std::string strCommand = "QIMBA_DISPLAY='" + (strSpec.empty() ? "virtual:" + m_strPath : strSpec) +
                                   "' QIMBA_DISPLAY_SIZE= " QIMBA_BINARY_DIR
                                   "/tools/QimbaDisplay/QimbaDisplay " + strArgs + " 2>&1";
    ToolRun r = {-1, ""};
    FILE* p = popen(strCommand.c_str(), "r");
    if (p == nullptr) return r;
    char buffer[512];
    // The output is read to its end before pclose() waits, since a tool blocked on a full pipe
    // would not exit.
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), p)) > 0) r.output.append(buffer, n);
    const int nStatus = pclose(p);
    r.code = WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
    return r;
  }

  // Gives the test its own handle on the file the tool works on. A failed open is recorded but
  // does not end the test, and the result is then null.
  std::shared_ptr<qhost::display> open() {
    std::string strError;
    auto pDisplay = qhost::open_display(("virtual:" + m_strPath).c_str(), nullptr, strError);
    EXPECT_TRUE(pDisplay) << strError;
    return pDisplay;
  }

  // Takes the waiting events out of the queue, oldest first, so a test that calls this after each
  // command sees only the events of that command.
  std::vector<qhost::display_input_event> drain() {
    std::vector<qhost::display_input_event> events;
    auto pDisplay = open();
    qhost::display_input_event e;
    while (pDisplay && pDisplay->pop_input(e)) events.push_back(e);
    return events;
  }

  // Takes up nEvents places with presses of X, which no tested command sends. The ASSERT leaves
  // only this helper, and the calling test goes on after it.
  void fill_queue(uint32_t nEvents) {
    auto pDisplay = open();
    qhost::display_input_event e = {};
    e.type = qhost::display_input_key_down;
    e.key = 'X';
    for (uint32_t i = 0; i < nEvents; ++i) ASSERT_TRUE(pDisplay->push_input(e));
  }

  std::string m_strPath;
};

// "type x y key" of each event, for short comparisons.
std::string describe(const std::vector<qhost::display_input_event>& events) {
  // Indexed by the event's type, so the order of the names must follow the values of the type
  // constants.
  static const char* const kNames[] = {"?", "down", "move", "up", "keydown", "keyup"};
  std::string s;
  for (const auto& e : events) {
    s += std::string(e.type <= 5 ? kNames[e.type] : "?");
    // Types up to 3 are touches and print their point; the others print their key code. Each event
    // ends in "; ", the last one too, which is why the expected strings end in a space.
    if (e.type <= 3) s += " " + std::to_string(e.x) + "," + std::to_string(e.y);
    else s += " " + std::to_string(e.key);
    s += "; ";
  }
  return s;
}

TEST_F(QimbaDisplayTool, CreateInfoAndClear) {
  ToolRun r = run("create 40x20x32");
  ASSERT_EQ(0, r.code) << r.output;
  EXPECT_EQ("created virtual:" + m_strPath + " 40x20x32\n", r.output);
  r = run("info");
  ASSERT_EQ(0, r.code) << r.output;
  EXPECT_EQ("device: virtual:" + m_strPath + "\nsize: 40x20\ndepth: 32\naccess: read-write\n"
            "input queue: 0 of 256 events waiting\n", r.output);
  // The second colour is quoted for the shell, where a bare # at the start of a word begins a
  // comment and would swallow the argument.
  for (const char* pColour : {"3366CC", "'#a0b1c2'"}) {
    r = run(std::string("clear ") + pColour);
    ASSERT_EQ(0, r.code) << r.output;
    std::string strError;
    auto pDisplay = qhost::open_display(("virtual:" + m_strPath).c_str(), nullptr, strError);
    ASSERT_TRUE(pDisplay) << strError;
    uint32_t v;
    // The last pixel of the last row, (39, 19) at four bytes a pixel, shows that the clear reached
    // the far corner and not just the start of the picture.
    std::memcpy(&v, pDisplay->pixels() + 19 * pDisplay->stride() + 39 * 4, 4);
    // The quote as first character tells the two cases apart. RRGGBB on the command line is
    // expected as 0x00RRGGBB in the pixel.
    EXPECT_EQ(pColour[0] == '\'' ? 0x00A0B1C2u : 0x003366CCu, v);
    EXPECT_GT(pDisplay->frame_counter(), 0u);
  }
  r = run("clear");
  ASSERT_EQ(0, r.code) << r.output;
  // Remaking gives a display of the new size.
  ASSERT_EQ(0, run("create 8x4x16").code);
  EXPECT_NE(std::string::npos, run("info").output.find("size: 8x4\ndepth: 16\n"));
}

// Mistakes in the command line exit with 2 and print the usage. No display file exists in this
// test, so the refusals do not depend on one.
TEST_F(QimbaDisplayTool, BadArgumentsExitWithTwo) {
  // Among them are a depth of 24, a missing depth, a width of zero, five colour digits instead of
  // six and one argument too many.
  const char* cases[] = {"", "frob", "info extra", "create", "create 10x10x24", "create 10x10",
                         "create 0x10x16", "clear 12345", "clear GG0000", "clear 1 2"};
  for (const char* pArgs : cases) {
    const ToolRun r = run(pArgs);
    EXPECT_EQ(2, r.code) << pArgs << ": " << r.output;
    EXPECT_NE(std::string::npos, r.output.find("usage: QimbaDisplay")) << pArgs;
  }
}

// Well-formed commands that cannot be carried out exit with 1, unlike the mistakes of usage, which
// exit with 2.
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
  // The pixels alone need 10 * 10 * 2 = 200 bytes, so 100 bytes cannot hold what the header
  // describes.
  ASSERT_EQ(0, truncate(m_strPath.c_str(), 100));
  const ToolRun r = run("info");
  EXPECT_EQ(1, r.code);
  EXPECT_NE(std::string::npos, r.output.find("bytes, its header asks for")) << r.output;
}

TEST_F(QimbaDisplayTool, InputCommandsReachTheQueueInOrder) {
  ASSERT_EQ(0, run("create 40x20x16").code);
  // The last number of a drag decides how many moves it has: 20 gives one, 64 gives four. These
  // lie at quarters of the way with fractions cut off, so 30 / 4 = 7.5 becomes 7 and 10 / 4 = 2.5
  // becomes 2. The last move is at the end point, where the touch is released.
  struct Case {
    const char* args;
    const char* events;
  } cases[] = {
      {"tap 3 4", "down 3,4; up 3,4; "},
      {"press 0 0", "down 0,0; "},
      {"move 39 19", "move 39,19; "},
      {"release 5 6", "up 5,6; "},
      {"drag 0 0 30 10 20", "down 0,0; move 30,10; up 30,10; "},
      {"drag 0 0 30 10 64", "down 0,0; move 7,2; move 15,5; move 22,7; move 30,10; up 30,10; "},
      {"key enter", "keydown 13; keyup 13; "},
      {"key 0x41", "keydown 65; keyup 65; "},
      {"wait 1", ""},
  };
  for (const Case& c : cases) {
    const DWORD dwBefore = GetTickCount();
    const ToolRun r = run(c.args);
    const DWORD dwAfter = GetTickCount();
    ASSERT_EQ(0, r.code) << c.args << ": " << r.output;
    EXPECT_EQ("", r.output) << c.args;
    // This also empties the queue for the next case.
    const std::vector<qhost::display_input_event> events = drain();
    EXPECT_EQ(c.events, describe(events)) << c.args;
    // Stamped with the tick count, which every process shares.
    for (const auto& e : events) {
      // The subtraction is unsigned, so a stamp earlier than dwBefore wraps to a huge number and
      // fails as well. One comparison thus checks both ends, even if the tick count wraps during
      // the run.
      EXPECT_LE(e.time - dwBefore, dwAfter - dwBefore) << c.args;
    }
  }
}

TEST_F(QimbaDisplayTool, PlaySendsAWholeScript) {
  ASSERT_EQ(0, run("create 40x20x32").code);
  const std::string strScript = m_strPath + ".script";
  // The script mixes both kinds of line end, blank lines, indentation and comments on a line of
  // their own and after a command. Its drag of 0 still gives one move, and its wait gives no
  // event.
  ASSERT_TRUE(qtest::WriteHostFile(strScript, "# the tour\r\ntap 1 2\r\n\r\n  key esc  # back\nwait 0\n"
                                              "drag 5 5 6 6 0\n"));
  const ToolRun r = run("play " + strScript);
  // Removed before the checks, because a failed ASSERT would leave the test here and TearDown()
  // removes only the display file.
  unlink(strScript.c_str());
  ASSERT_EQ(0, r.code) << r.output;
  EXPECT_EQ("down 1,2; up 1,2; keydown 27; keyup 27; down 5,5; move 6,6; up 6,6; ", describe(drain()));
  EXPECT_EQ("", r.output);
}

// Each script begins with a valid tap and has its fault later. The empty queue after each run
// shows that nothing is sent before the whole script has been checked.
TEST_F(QimbaDisplayTool, BadScriptsSendNothing) {
  ASSERT_EQ(0, run("create 40x20x16").code);
  const std::string strScript = m_strPath + ".script";
  // Blank lines count in the reported line numbers. The last text is 8 bytes of tap and 1048576 of
  // #, so it is over the limit by 8.
  struct Case {
    std::string text;
    const char* message;
  } cases[] = {
      {"tap 1 1\nkey enter\nfrob 3\n", ".script:3: unknown command \"frob\""},
      {"tap 1 1\n\ntap 40 0\n", ".script:3: point (40, 0) is outside the display (40x20)"},
      {"tap 1 1\nplay again.txt\n", ".script:2: play cannot be used inside a script"},
      {"tap 1 1\n" + std::string(1 << 20, '#'), "a script may have at most 1048576 bytes"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(qtest::WriteHostFile(strScript, c.text));
    const ToolRun r = run("play " + strScript);
    EXPECT_EQ(1, r.code) << c.message;
    EXPECT_NE(std::string::npos, r.output.find(c.message)) << r.output;
    EXPECT_EQ("", describe(drain())) << c.message;
  }
  // The same path, now without a file, gives the failure to read.
  unlink(strScript.c_str());
  const ToolRun r = run("play " + strScript);
  EXPECT_EQ(1, r.code);
  EXPECT_NE(std::string::npos, r.output.find("cannot read the script: No such file or directory")) << r.output;
}

// A point off the display or a display without a queue exits with 1, a malformed command with 2.
// On a display 40 wide the last valid x is 39, so 40 is the first one refused.
TEST_F(QimbaDisplayTool, InputRefusals) {
  ASSERT_EQ(0, run("create 40x20x16").code);
  struct Case {
    const char* args;
    const char* selection;  // null: the test's display
    int code;
    const char* message;
  } cases[] = {
      {"tap 40 3", nullptr, 1, "QimbaDisplay: point (40, 3) is outside the display (40x20)"},
      {"drag 0 0 3 -1", nullptr, 1, "point (3, -1) is outside"},
      {"tap 1 1", "memory", 1, "QimbaDisplay: memory has no input queue (only a virtual display has one)"},
      {"tap 1", nullptr, 2, "QimbaDisplay: tap takes X Y\nusage: QimbaDisplay"},
      {"key nope", nullptr, 2, "key \"nope\" is neither a key name"},
      {"wait soon", nullptr, 2, "wait takes MS"},
      {"play", nullptr, 2, "play takes SCRIPT"},
      {"--queue-wait", nullptr, 2, "--queue-wait takes MS"},
      {"--queue-wait x tap 1 1", nullptr, 2, "--queue-wait takes MS"},
      {"--queue-wait 5 info", nullptr, 2, "--queue-wait goes before an input command"},
  };
  for (const Case& c : cases) {
    // An empty selection makes run() use the test's own display.
    const ToolRun r = run(c.args, c.selection ? c.selection : "");
    EXPECT_EQ(c.code, r.code) << c.args << ": " << r.output;
    EXPECT_NE(std::string::npos, r.output.find(c.message)) << c.args << ": " << r.output;
  }
  // Checked once for the whole table. The refused drag starts at a valid point, so this also shows
  // that its first touch was not sent.
  EXPECT_EQ("", describe(drain()));
  const ToolRun r = run("info", "memory");
  EXPECT_EQ(0, r.code);
  EXPECT_NE(std::string::npos, r.output.find("access: read-write\ninput queue: none\n")) << r.output;
}

TEST_F(QimbaDisplayTool, AFullQueueIsRefusedSayingHowMuchWasSent) {
  ASSERT_EQ(0, run("create 40x20x16").code);
  // This leaves three of the 256 places free. The tap takes two and the press of enter the third,
  // so the release of enter finds no room: 1 of 2 events sent.
  fill_queue(qhost::kVirtualDisplayQueueCapacity - 3);
  ToolRun r = run("info");
  EXPECT_NE(std::string::npos, r.output.find("input queue: 253 of 256 events waiting\n")) << r.output;
  r = run("--queue-wait 0 tap 1 1");
  ASSERT_EQ(0, r.code) << r.output;
  r = run("--queue-wait 0 key enter");
  EXPECT_EQ(1, r.code);
  EXPECT_EQ("QimbaDisplay: the input queue of virtual:" + m_strPath +
                " stayed full for 0 ms (is an application reading it?); sent 1 of 2 events\n",
            r.output);
  // A script says where it stopped.
  const std::string strScript = m_strPath + ".script";
  ASSERT_TRUE(qtest::WriteHostFile(strScript, "# nothing fits\n\ntap 2 2\n"));
  r = run("--queue-wait 0 play " + strScript);
  unlink(strScript.c_str());
  EXPECT_EQ(1, r.code);
  EXPECT_NE(std::string::npos, r.output.find("sent 0 of 2 events, stopped at " + strScript + ":3\n")) << r.output;
  const std::vector<qhost::display_input_event> events = drain();
  // 253 fillers, two events of the tap and one of the key make 256. The refused events pushed none
  // of the earlier ones out.
  ASSERT_EQ(256u, events.size());
  EXPECT_EQ("down 1,1; up 1,1; keydown 13; ",
            describe(std::vector<qhost::display_input_event>(events.end() - 3, events.end())));
}

TEST_F(QimbaDisplayTool, AFullQueueIsWaitedForWhileTheApplicationDrainsIt) {
  ASSERT_EQ(0, run("create 40x20x16").code);
  fill_queue(qhost::kVirtualDisplayQueueCapacity);
  // Written by the thread below and read only after join(), so it needs no lock.
  ToolRun r = {-1, ""};
  // The wait is far longer than the drain below can take.
  std::thread tool([&] { r = run("--queue-wait 600000 tap 7 8"); });
  std::vector<qhost::display_input_event> events;
  auto pDisplay = open();
  qhost::display_input_event e;
  // The 256 fillers and the two events of the tap make 258. Each pop makes room for the waiting
  // tool, and the sleep leaves it time to run when the queue is empty.
  while (events.size() < qhost::kVirtualDisplayQueueCapacity + 2) {
    if (pDisplay->pop_input(e)) events.push_back(e);
    else Sleep(1);
  }
  tool.join();
  EXPECT_EQ(0, r.code) << r.output;
  // The tap comes out behind the events that were already waiting.
  EXPECT_EQ("down 7,8; up 7,8; ",
            describe(std::vector<qhost::display_input_event>(events.end() - 2, events.end())));
}

}  // namespace
