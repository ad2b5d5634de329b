// The input commands read and sent in-process, on the manual clock, so that
// every time stamp is exact.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputScript.h"
#include "InputSender.h"
#include "qhost/display.h"
#include "qhost/hostctl.h"
#include "support/ScratchDir.h"

namespace {

using qhost::display_input_event;

// Splits at single spaces: two in a row give an empty word, while a trailing space adds none. An
// empty line gives no words.
std::vector<std::string> words_of(const std::string& strLine) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < strLine.size()) {
    const size_t nEnd = strLine.find(' ', i);
    words.push_back(strLine.substr(i, nEnd == std::string::npos ? std::string::npos : nEnd - i));
    if (nEnd == std::string::npos) break;
    i = nEnd + 1;
  }
  return words;
}

// Commands with one point are expected to repeat it in x2 and y2. A drag without a time takes the
// default, but an explicit 0 stays 0. Key names match in any case shown, and a single character
// means that key: "7" is '7', while the two digits of "13" are read as the code 13.
TEST(InputCommandParse, ReadsEveryCommand) {
  struct Case {
    const char* line;
    InputCommandKind kind;
    int x1, y1, x2, y2;
    UINT key;
    DWORD ms;
  } cases[] = {
      {"tap 3 4", InputCommandKind::tap, 3, 4, 3, 4, 0, 0},
      {"press 0 0", InputCommandKind::press, 0, 0, 0, 0, 0, 0},
      {"move -5 7", InputCommandKind::move, -5, 7, -5, 7, 0, 0},
      {"release 9 1", InputCommandKind::release, 9, 1, 9, 1, 0, 0},
      {"drag 1 2 30 40", InputCommandKind::drag, 1, 2, 30, 40, 0, kDefaultDragMilliseconds},
      {"drag 1 2 30 40 0", InputCommandKind::drag, 1, 2, 30, 40, 0, 0},
      {"key Enter", InputCommandKind::key, 0, 0, 0, 0, VK_RETURN, 0},
      {"key esc", InputCommandKind::key, 0, 0, 0, 0, VK_ESCAPE, 0},
      {"key LEFT", InputCommandKind::key, 0, 0, 0, 0, VK_LEFT, 0},
      {"key q", InputCommandKind::key, 0, 0, 0, 0, 'Q', 0},
      {"key 7", InputCommandKind::key, 0, 0, 0, 0, '7', 0},
      {"key 13", InputCommandKind::key, 0, 0, 0, 0, 13, 0},
      {"key 0x70", InputCommandKind::key, 0, 0, 0, 0, 0x70, 0},
      {"wait 250", InputCommandKind::wait, 0, 0, 0, 0, 0, 250},
  };
  for (const Case& c : cases) {
    // A fresh command for each case keeps values of the previous one from satisfying the checks.
    InputCommand command;
    std::string strError;
    ASSERT_TRUE(ParseInputCommand(words_of(c.line), 0, command, strError)) << c.line << ": " << strError;
    EXPECT_EQ(c.kind, command.eKind) << c.line;
    EXPECT_EQ(c.x1, command.x1) << c.line;
    EXPECT_EQ(c.y1, command.y1) << c.line;
    EXPECT_EQ(c.x2, command.x2) << c.line;
    EXPECT_EQ(c.y2, command.y2) << c.line;
    EXPECT_EQ(c.key, command.nKey) << c.line;
    EXPECT_EQ(c.ms, command.dwMilliseconds) << c.line;
  }
}

// Several cases sit on a boundary: key codes 0 (written "00"), 255 and 256 are refused, 3600001 ms
// is one past the longest time, and 99999999999 does not fit a 32-bit integer. Each message is
// looked for anywhere in the error, so a case may name only the telling part of it.
TEST(InputCommandParse, RefusesMalformedCommands) {
  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"tap 1", "tap takes X Y"},
      {"tap 1 2 3", "tap takes X Y"},
      {"tap one 2", "tap takes X Y, whole numbers"},
      {"move 1.5 2", "move takes X Y, whole numbers"},
      {"press 99999999999 1", "press takes X Y, whole numbers"},
      {"drag 1 2 3", "drag takes X1 Y1 X2 Y2 [MS]"},
      {"drag 1 2 3 4 -1", "drag takes MS from 0 to 3600000"},
      {"key", "key takes NAME|VK"},
      {"key zz", "key \"zz\" is neither a key name"},
      {"key 0x100", "is neither"},
      {"key 255", "is neither"},
      {"key 00", "is neither"},
      {"key !", "is neither"},
      {"wait", "wait takes MS"},
      {"wait 3600001", "wait takes MS from 0 to 3600000"},
      {"wait 1e3", "wait takes MS from 0 to 3600000"},
      {"tapp 1 2", "unknown command \"tapp\""},
      {"play other.txt", "play cannot be used inside a script"},
  };
  for (const Case& c : cases) {
    InputCommand command;
    std::string strError;
    EXPECT_FALSE(ParseInputCommand(words_of(c.line), 0, command, strError)) << c.line;
    EXPECT_NE(std::string::npos, strError.find(c.message)) << c.line << ": " << strError;
  }
}

TEST(InputScriptParse, SkipsCommentsAndBlankLinesAndNamesTheBadLine) {
  std::vector<InputCommand> commands;
  std::string strError;
  ASSERT_TRUE(ParseInputScript("# a tour\n\ntap 1 2   # the button\r\n\t key enter\r\n  \nwait 5", commands,
                               strError))
      << strError;
  ASSERT_EQ(3u, commands.size());
  EXPECT_EQ(InputCommandKind::tap, commands[0].eKind);
  EXPECT_EQ(3, commands[0].nLine);
  EXPECT_EQ(InputCommandKind::key, commands[1].eKind);
  EXPECT_EQ(4, commands[1].nLine);
  EXPECT_EQ(6, commands[2].nLine);
  // The tap and the key count two events each, down and up; the wait counts none.
  EXPECT_EQ(4u, CountInputEvents(commands));

  // A bad line anywhere refuses the whole script.
  commands.clear();
  // The first two lines are valid, yet none of their commands may be left in the list.
  EXPECT_FALSE(ParseInputScript("tap 1 2\nkey enter\nwait\ntap 3 4\n", commands, strError));
  EXPECT_EQ("3: wait takes MS", strError);
  EXPECT_TRUE(commands.empty());
  // The explicit length keeps the NUL byte, at which a plain C string would end. It stops at the
  // 7, so the bad line has no newline.
  EXPECT_FALSE(ParseInputScript(std::string("tap 1 2\n\x01\xff\x00 7\n", 13), commands, strError));
  EXPECT_EQ(0u, strError.find("2: unknown command")) << strError;
  // An empty script is no error: nothing to send.
  EXPECT_TRUE(ParseInputScript("", commands, strError));
  EXPECT_TRUE(commands.empty());
}

TEST(InputScriptCheck, NamesTheFirstPointOutsideTheDisplay) {
  std::vector<InputCommand> commands;
  std::string strError;
  ASSERT_TRUE(ParseInputScript("tap 0 0\ntap 39 19\nkey 0x41\ndrag 1 1 40 5\ntap -1 0\n", commands, strError));
  EXPECT_FALSE(CheckInputPoints(commands, 40, 20, strError));
  EXPECT_EQ("4: point (40, 5) is outside the display (40x20)", strError);
  // Leaves the two taps inside the display and the key, which has no point to check.
  commands.resize(3);
  EXPECT_TRUE(CheckInputPoints(commands, 40, 20, strError));
}

// A virtual display of the test's own, read back event by event.
class InputSend : public testing::Test {
 protected:
  void SetUp() override {
    std::string strError;
    const std::string strPath = m_dir.Host("display");
    ASSERT_TRUE(qhost::create_virtual_display(strPath, 40, 20, 16, strError)) << strError;
    m_pDisplay = qhost::open_display(("virtual:" + strPath).c_str(), nullptr, strError);
    ASSERT_TRUE(m_pDisplay) << strError;
    qhost::use_manual_clock(true);
    // Every expected time stamp below counts from this 1000.
    qhost::set_manual_clock(1000);
  }
  // The clock is switched by a free function and not by the fixture's own objects, so it is handed
  // back here for the tests that follow.
  void TearDown() override { qhost::use_manual_clock(false); }

  // Popping removes the events, so a test calls this once and keeps the result.
  std::vector<display_input_event> Drain() {
    std::vector<display_input_event> events;
    display_input_event e;
    while (m_pDisplay->pop_input(e)) events.push_back(e);
    return events;
  }

  std::vector<InputCommand> Script(const char* pText) {
    std::vector<InputCommand> commands;
    std::string strError;
    // EXPECT and not ASSERT, because ASSERT returns without a value and so only compiles in a void
    // function.
    EXPECT_TRUE(ParseInputScript(pText, commands, strError)) << strError;
    return commands;
  }

  qtest::ScratchDir m_dir;
  std::shared_ptr<qhost::display> m_pDisplay;
};

TEST_F(InputSend, EventsCarryTheTickCountOfTheirMoment) {
  InputSender sender(*m_pDisplay, 0);
  // Only the wait and the drag move the clock: from 1000 to 1100, then through 64 ms to 1164. The
  // drag makes 64 / 16 = 4 moves, whose points are fractions of the way cut to whole numbers: a
  // quarter of (30, 10) is (7.5, 2.5), sent as (7, 2).
  const std::vector<InputCommand> commands =
      Script("tap 3 4\nwait 100\npress 5 6\nmove 7 8\nrelease 9 10\nkey a\ndrag 0 0 30 10 64\n");
  ASSERT_TRUE(sender.Send(commands));
  // Thirteen events: two for the tap, one each for press, move and release, two for the key and
  // six for the drag.
  EXPECT_EQ(CountInputEvents(commands), sender.Sent());
  struct Expected {
    uint32_t type;
    int x, y;
    uint32_t key, time;
  } expected[] = {
      {qhost::display_input_touch_down, 3, 4, 0, 1000},
      {qhost::display_input_touch_up, 3, 4, 0, 1000},
      {qhost::display_input_touch_down, 5, 6, 0, 1100},
      {qhost::display_input_touch_move, 7, 8, 0, 1100},
      {qhost::display_input_touch_up, 9, 10, 0, 1100},
      {qhost::display_input_key_down, 0, 0, 'A', 1100},
      {qhost::display_input_key_up, 0, 0, 'A', 1100},
      // The drag's moves are spread over its 64 ms, one every 16 ms.
      {qhost::display_input_touch_down, 0, 0, 0, 1100},
      {qhost::display_input_touch_move, 7, 2, 0, 1116},
      {qhost::display_input_touch_move, 15, 5, 0, 1132},
      {qhost::display_input_touch_move, 22, 7, 0, 1148},
      {qhost::display_input_touch_move, 30, 10, 0, 1164},
      {qhost::display_input_touch_up, 30, 10, 0, 1164},
  };
  const std::vector<display_input_event> events = Drain();
  // A fatal check, because the loop below indexes expected by the number of events received.
  ASSERT_EQ(sizeof(expected) / sizeof(expected[0]), events.size());
  for (size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(expected[i].type, events[i].type) << i;
    EXPECT_EQ(expected[i].x, events[i].x) << i;
    EXPECT_EQ(expected[i].y, events[i].y) << i;
    EXPECT_EQ(expected[i].key, events[i].key) << i;
    EXPECT_EQ(expected[i].time, events[i].time) << i;
    EXPECT_EQ(0u, events[i].flags) << i;
  }
}

TEST_F(InputSend, AFullQueueIsGivenItsWaitThenRefusedWithTheCountSent) {
  display_input_event filler = {};
  filler.type = qhost::display_input_key_down;
  filler.key = 'X';
  // Stops one short of the capacity, so the first tap's touch down still fits and its touch up
  // finds the queue full.
  for (uint32_t i = 0; i + 1 < qhost::kVirtualDisplayQueueCapacity; ++i)
    ASSERT_TRUE(m_pDisplay->push_input(filler));
  InputSender sender(*m_pDisplay, 500);
  EXPECT_FALSE(sender.Send(Script("tap 1 1\ntap 2 2\n")));
  EXPECT_EQ(1u, sender.Sent());
  EXPECT_EQ(1, sender.RefusedLine());
  // It gave up once the wait had passed (the manual clock runs in its sleeps).
  EXPECT_GE(GetTickCount(), 1500u);
  EXPECT_LT(GetTickCount(), 1510u);
  const std::vector<display_input_event> events = Drain();
  // The fillers take all places but one, and the last holds the touch down. Its type differs from
  // theirs, which shows that the tap's event was queued behind them.
  ASSERT_EQ(qhost::kVirtualDisplayQueueCapacity, events.size());
  EXPECT_EQ((uint32_t)qhost::display_input_touch_down, events.back().type);
  EXPECT_EQ(1, events.back().x);
}

}  // namespace
