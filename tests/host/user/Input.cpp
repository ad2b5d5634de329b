// Input turned into messages: hit testing, client coordinates, button state,
// coalesced moves, keys, mouse capture, and touches written into a real
// virtual display's queue by another process.
#include <windows.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UserTestSupport.h"

namespace {

using usertest::Log;
using usertest::MessagesOf;
using usertest::Record;
using usertest::UserTest;

// Posts touches and keys and checks the messages they become: which window gets them, in what
// coordinates, and with which button or key state. Mouse messages are drained from the queue into
// a list of these records and compared as a whole, so order and dropped input are checked too.
// Capture changes are read from the shared message log instead. The last test sends its touches
// through a virtual display from a forked process and waits for them in GetMessageW.
struct Got {
  HWND hWnd;
  UINT nMsg;
  WPARAM wParam;
  int x, y;
};

// Removes what it reads, so a second call returns just the input posted since. The filter leaves
// key, paint and other messages in the queue. The coordinate macros keep the sign, which matters
// when a captured touch lies left of or above the window.
std::vector<Got> QueuedInput() {
  std::vector<Got> out;
  MSG msg;
  while (PeekMessageW(&msg, NULL, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE))
    out.push_back({msg.hwnd, msg.message, msg.wParam, GET_X_LPARAM(msg.lParam),
                   GET_Y_LPARAM(msg.lParam)});
  return out;
}

// Comparing two vectors of records with EXPECT_EQ needs this. Time and screen position are not
// part of the comparison.
bool operator==(const Got& a, const Got& b) {
  return a.hWnd == b.hWnd && a.nMsg == b.nMsg && a.wParam == b.wParam && a.x == b.x && a.y == b.y;
}

TEST_F(UserTest, TouchesGoToTheDeepestWindowUnderThemInClientCoordinates) {
  HWND hLow = Make(WS_POPUP | WS_VISIBLE, 0, 0, 40, 40);
  HWND hHigh = Make(WS_POPUP | WS_VISIBLE, 20, 10, 30, 30);
  HWND hChild = Make(WS_CHILD | WS_VISIBLE, 5, 5, 10, 10, hHigh);
  using qhost::post_touch;
  post_touch(qhost::display_input_touch_down, 26, 16);
  post_touch(qhost::display_input_touch_move, 3, 4);
  post_touch(qhost::display_input_touch_up, 45, 35);
  post_touch(qhost::display_input_touch_move, 60, 47);  // over no window: dropped
  // The child starts at (25, 15) on screen, so (26, 16) becomes (1, 1). The button state follows
  // the touch to another window, so the move over the low window still carries MK_LBUTTON, while
  // the release carries 0.
  const std::vector<Got> want = {{hChild, WM_LBUTTONDOWN, MK_LBUTTON, 1, 1},
                                 {hLow, WM_MOUSEMOVE, MK_LBUTTON, 3, 4},
                                 {hHigh, WM_LBUTTONUP, 0, 25, 25}};
  EXPECT_EQ(want, QueuedInput());
}

TEST_F(UserTest, DisabledWindowsSwallowOrPassOnTouches) {
  HWND hTop = Make(WS_POPUP | WS_VISIBLE, 0, 0, 40, 40);
  HWND hChild = Make(WS_CHILD | WS_VISIBLE | WS_DISABLED, 10, 10, 10, 10, hTop);
  HWND hBlocked = Make(WS_POPUP | WS_VISIBLE | WS_DISABLED, 40, 0, 20, 20);
  (void)hChild;
  (void)hBlocked;
  qhost::post_touch(qhost::display_input_touch_down, 12, 12);
  qhost::post_touch(qhost::display_input_touch_up, 45, 5);
  // The disabled child lets the parent have it; the disabled top-level window
  // takes it from the windows below and drops it.
  const std::vector<Got> want = {{hTop, WM_LBUTTONDOWN, MK_LBUTTON, 12, 12}};
  EXPECT_EQ(want, QueuedInput());
}

TEST_F(UserTest, AMoveBehindAMoveReplacesIt) {
  HWND a = Make(WS_POPUP | WS_VISIBLE, 0, 0, 20, 20);
  HWND b = Make(WS_POPUP | WS_VISIBLE, 20, 0, 20, 20);
  using qhost::post_touch;
  post_touch(qhost::display_input_touch_move, 1, 1);
  post_touch(qhost::display_input_touch_move, 2, 2);
  post_touch(qhost::display_input_touch_move, 25, 3);
  post_touch(qhost::display_input_touch_move, 26, 4);
  post_touch(qhost::display_input_touch_down, 26, 4);
  post_touch(qhost::display_input_touch_move, 27, 5);
  // Of the first four moves, (2, 2) replaces (1, 1) and (26, 4) replaces (25, 3), but the change
  // of window keeps the two pairs apart. The touch down then separates the last move from the
  // earlier ones. Window b starts at x 20, so 26 becomes 6.
  const std::vector<Got> want = {{a, WM_MOUSEMOVE, 0, 2, 2},
                                 {b, WM_MOUSEMOVE, 0, 6, 4},
                                 {b, WM_LBUTTONDOWN, MK_LBUTTON, 6, 4},
                                 {b, WM_MOUSEMOVE, MK_LBUTTON, 7, 5}};
  EXPECT_EQ(want, QueuedInput());
}

TEST_F(UserTest, KeysGoToTheFocusWithRepeatAndReleaseBits) {
  HWND hTop = Make(WS_POPUP | WS_VISIBLE, 0, 0, 20, 20);
  HWND hChild = Make(WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, hTop);
  EXPECT_EQ(hTop, GetFocus());
  // Posted before the focus moves and read after it, this key must still reach the top window: the
  // receiver is settled before the focus changes.
  qhost::post_key(qhost::display_input_key_down, VK_RETURN, 50);
  SetFocus(hChild);
  qhost::post_key(qhost::display_input_key_down, VK_RETURN, 60);
  qhost::post_key(qhost::display_input_key_up, VK_RETURN, 70);
  qhost::post_key(qhost::display_input_key_down, 0x1234, 80);  // no such key: dropped
  // The low bits of lParam hold a repeat count of 1. Bit 30 says the key was already down, and bit
  // 31 marks a release, so the key up has both: 0xC0000001. The unsigned constant keeps the upper
  // half of a 64-bit LPARAM zero.
  struct Want {
    HWND hWnd;
    UINT nMsg;
    LPARAM lParam;
    DWORD dwTime;
  } want[] = {{hTop, WM_KEYDOWN, 1, 50},
              {hChild, WM_KEYDOWN, 1 | (1 << 30), 60},
              {hChild, WM_KEYUP, (LPARAM)0xC0000001u, 70}};
  MSG msg;
  for (const Want& w : want) {
    ASSERT_TRUE(PeekMessageW(&msg, NULL, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
    EXPECT_EQ(w.hWnd, msg.hwnd);
    EXPECT_EQ(w.nMsg, msg.message);
    EXPECT_EQ((WPARAM)VK_RETURN, msg.wParam);
    EXPECT_EQ(w.lParam, msg.lParam);
    EXPECT_EQ(w.dwTime, msg.time);
  }
  EXPECT_FALSE(PeekMessageW(&msg, NULL, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
}

TEST_F(UserTest, CaptureTakesEveryTouchAndTellsTheLoserWhoWon) {
  HWND a = Make(WS_POPUP | WS_VISIBLE, 10, 10, 20, 20);
  HWND b = Make(WS_POPUP | WS_VISIBLE, 30, 10, 20, 20);
  Log().clear();
  EXPECT_EQ(nullptr, SetCapture(a));
  EXPECT_EQ(a, GetCapture());
  qhost::post_touch(qhost::display_input_touch_down, 35, 15);  // over b
  qhost::post_touch(qhost::display_input_touch_move, 2, 3);    // over nothing
  // Both points are relative to a at (10, 10), though neither lies inside it: 35 - 10 = 25, and 2
  // - 10 = -8.
  const std::vector<Got> want = {{a, WM_LBUTTONDOWN, MK_LBUTTON, 25, 5},
                                 {a, WM_MOUSEMOVE, MK_LBUTTON, -8, -7}};
  EXPECT_EQ(want, QueuedInput());
  EXPECT_EQ(a, SetCapture(a));  // again: no message
  EXPECT_EQ(a, SetCapture(b));
  EXPECT_TRUE(ReleaseCapture());
  EXPECT_EQ(nullptr, GetCapture());
  // Just two changes are expected: a is told that b took over, and b gets a zero lParam because
  // the release names no successor. Setting the capture to its current holder adds none.
  std::vector<Record> changes;
  for (const Record& r : Log())
    if (r.nMsg == WM_CAPTURECHANGED) changes.push_back(r);
  ASSERT_EQ(2u, changes.size());
  EXPECT_EQ(a, changes[0].hWnd);
  EXPECT_EQ((LPARAM)b, changes[0].lParam);
  EXPECT_EQ(b, changes[1].hWnd);
  EXPECT_EQ(0, changes[1].lParam);
  // A window that goes away gives the capture up first.
  SetCapture(b);
  Log().clear();
  DestroyWindow(b);
  EXPECT_EQ(nullptr, GetCapture());
  const std::vector<UINT> order = MessagesOf(b);
  // Guards the index below and also requires that destruction logs something after the capture
  // message.
  ASSERT_GE(order.size(), 2u);
  EXPECT_EQ((UINT)WM_CAPTURECHANGED, order[0]);
  // Disabling the holder releases it as well.
  SetCapture(a);
  EnableWindow(a, FALSE);
  EXPECT_EQ(nullptr, GetCapture());
}

// This test does not use the fixture, so it sets up its own display, class and window and removes
// the window and class at the end.
TEST(DisplayInput, TouchesFromAnotherProcessArriveWithTheirPointsAndTimes) {
  displaytest::VirtualFile file;
  std::string strError;
  ASSERT_TRUE(qhost::create_virtual_display(file.path(), 64, 48, 16, strError)) << strError;
  displaytest::ScopedDisplay display(file.selection(), nullptr);
  WNDCLASSW wc = {};
  wc.lpfnWndProc = usertest::RecordingProc;
  wc.lpszClassName = TEXT("InputWnd");
  ASSERT_NE(0, RegisterClassW(&wc));
  HWND h = CreateWindowExW(0, TEXT("InputWnd"), NULL, WS_POPUP | WS_VISIBLE, 8, 8, 32, 32, NULL,
                           NULL, NULL, NULL);
  ASSERT_NE(nullptr, h);
  // Clears the pending paint; otherwise the unfiltered GetMessageW below could return WM_PAINT
  // while it waits for a touch.
  ValidateRect(h, NULL);
  const qhost::display_input_event events[] = {
      {qhost::display_input_touch_down, 10, 12, 0, 5000, 0},
      {qhost::display_input_touch_move, 20, 22, 0, 5010, 0},
      {qhost::display_input_touch_up, 21, 23, 0, 5020, 0},
  };
  // The writer maps the display on its own, as a viewer would.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  // The child leaves through _exit on every path, so it neither runs the parent's destructors nor
  // continues with the test. Its exit code tells a failed open (1) from a failed write (2).
  if (pid == 0) {
    std::string strChildError;
    std::shared_ptr<qhost::display> pDisplay =
        qhost::open_display(file.selection().c_str(), nullptr, strChildError);
    if (!pDisplay) _exit(1);
    for (const auto& e : events)
      if (!pDisplay->push_input(e)) _exit(2);
    _exit(0);
  }
  // This side waits in GetMessageW until the events come in.
  MSG msg;
  for (const auto& e : events) {
    ASSERT_EQ(TRUE, GetMessageW(&msg, NULL, 0, 0));
    EXPECT_EQ(h, msg.hwnd);
    EXPECT_EQ(e.type == qhost::display_input_touch_down   ? (UINT)WM_LBUTTONDOWN
              : e.type == qhost::display_input_touch_move ? (UINT)WM_MOUSEMOVE
                                                          : (UINT)WM_LBUTTONUP,
              msg.message);
    // The window's origin is (8, 8), so the first touch at (10, 12) arrives as (2, 4), while
    // msg.pt keeps the screen position.
    EXPECT_EQ(e.x - 8, GET_X_LPARAM(msg.lParam));
    EXPECT_EQ(e.y - 8, GET_Y_LPARAM(msg.lParam));
    EXPECT_EQ(e.x, msg.pt.x);
    EXPECT_EQ(e.y, msg.pt.y);
    // The time is the one the writer put in the event, not the moment of arrival.
    EXPECT_EQ(e.time, msg.time);
  }
  int nStatus = 0;
  // Collects the child and turns its exit code into a test result.
  ASSERT_EQ(pid, waitpid(pid, &nStatus, 0));
  EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0);
  // The window goes before its class, since a class that still has windows cannot be unregistered.
  DestroyWindow(h);
  UnregisterClassW(TEXT("InputWnd"), NULL);
}

}  // namespace
