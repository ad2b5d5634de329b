/*
 * Tests a filter that drops a window's message when its kind is registered and its time is not
 * later than the mark set for that window. A later message of a registered kind passes and clears
 * the window's marks, so asking the filter can change its state and the order of the calls within
 * a test matters. Msg and Ignored build the messages from made-up handles and explicit times. The
 * remaining tests cover tick comparison, the current time as a mark, removal, capacity and null.
 */
#include "inner/MVIgnoreMsg.h"

#include <gtest/gtest.h>

#include <string>

#include "qhost/hostctl.h"
#include "support/BreakCatcher.h"
#include "support/LogCapture.h"

namespace {

const HWND kWnd = (HWND)(UINT_PTR)0x1000;
const HWND kOtherWnd = (HWND)(UINT_PTR)0x2000;

MSG Msg(HWND hWnd, UINT nMsg, DWORD dwTime) {
  MSG msg = {};
  msg.hwnd = hWnd;
  msg.message = nMsg;
  msg.time = dwTime;
  return msg;
}

// Not a pure query: a newer message removes the marks of hWnd.
BOOL Ignored(CMvIgnoreMsg& filter, HWND hWnd, UINT nMsg, DWORD dwTime) {
  MSG msg = Msg(hWnd, nMsg, dwTime);
  return filter.IsIgnoreMsg(&msg);
}

}  // namespace

TEST(MvIgnoreMsg, DropsRegisteredInputUpToTheMarkThenForgetsTheMark) {
  CMvIgnoreMsg filter;
  EXPECT_FALSE(Ignored(filter, kWnd, WM_LBUTTONDOWN, 500));  // no mark yet
  EXPECT_TRUE(filter.AddHwndTime(kWnd, 1000));
  EXPECT_TRUE(Ignored(filter, kWnd, WM_LBUTTONDOWN, 999));
  EXPECT_TRUE(Ignored(filter, kWnd, WM_LBUTTONUP, 1000));
  EXPECT_FALSE(Ignored(filter, kWnd, WM_KEYDOWN, 900));  // not a registered kind
  // Dropping a message does not use up the mark, so a whole run of old input is swallowed.
  EXPECT_TRUE(Ignored(filter, kWnd, WM_MOUSEMOVE, 1000));  // the mark is still there
  EXPECT_FALSE(Ignored(filter, kWnd, WM_MOUSEMOVE, 1001));  // newer: the mark goes
  // 500 lies before the old mark and passes only because the previous call cleared it.
  EXPECT_FALSE(Ignored(filter, kWnd, WM_LBUTTONDOWN, 500));
}

TEST(MvIgnoreMsg, OnlyTheMessagesWindowCounts) {
  CMvIgnoreMsg filter;
  filter.AddHwndTime(kWnd, 1000);
  filter.AddHwndTime(kOtherWnd, 1000);
  EXPECT_FALSE(Ignored(filter, (HWND)(UINT_PTR)0x3000, WM_LBUTTONDOWN, 10));
  EXPECT_FALSE(Ignored(filter, kWnd, WM_LBUTTONDOWN, 2000));  // clears kWnd only
  EXPECT_FALSE(Ignored(filter, kWnd, WM_LBUTTONDOWN, 10));
  EXPECT_TRUE(Ignored(filter, kOtherWnd, WM_LBUTTONDOWN, 10));
}

// The mark added last decides, not the one with the highest time. With 100 then 200, a message at
// 150 is dropped; with 200 then 100, it passes.
TEST(MvIgnoreMsg, TheNewestMarkOfTheWindowDecides) {
  CMvIgnoreMsg filter;
  filter.AddHwndTime(kWnd, 100);
  filter.AddHwndTime(kWnd, 200);
  EXPECT_TRUE(Ignored(filter, kWnd, WM_LBUTTONDOWN, 150));

  CMvIgnoreMsg reversed;
  reversed.AddHwndTime(kWnd, 200);
  reversed.AddHwndTime(kWnd, 100);
  EXPECT_FALSE(Ignored(reversed, kWnd, WM_LBUTTONDOWN, 150));
  // Every mark of the window went, the older-added later one too.
  EXPECT_FALSE(Ignored(reversed, kWnd, WM_LBUTTONDOWN, 50));
}

TEST(MvIgnoreMsg, TickCountsCompareUnsigned) {
  CMvIgnoreMsg filter;
  // Read as signed, 0x80000000 would be negative and count as older than the mark. Unsigned, it is
  // one tick newer and passes.
  filter.AddHwndTime(kWnd, 0x7FFFFFFFu);
  EXPECT_FALSE(Ignored(filter, kWnd, WM_LBUTTONDOWN, 0x80000000u));

  CMvIgnoreMsg nearWrap;
  nearWrap.AddHwndTime(kWnd, 0xFFFFFFF0u);
  // By plain unsigned order 0x10 lies below the mark and counts as older.
  EXPECT_TRUE(Ignored(nearWrap, kWnd, WM_LBUTTONDOWN, 0x10));
  EXPECT_TRUE(Ignored(nearWrap, kWnd, WM_LBUTTONDOWN, 0xFFFFFFF0u));
  EXPECT_FALSE(Ignored(nearWrap, kWnd, WM_LBUTTONDOWN, 0xFFFFFFF1u));
}

TEST(MvIgnoreMsg, AZeroTimeMarksNow) {
  // With the manual clock, "now" is exactly 5000 when the mark is set.
  qhost::use_manual_clock(true);
  qhost::set_manual_clock(5000);
  CMvIgnoreMsg filter;
  EXPECT_TRUE(filter.AddHwndTime(kWnd, 0));
  // Shows that the time was taken when the mark was added: the message at 5001 passes although the
  // clock already reads 5010.
  qhost::advance_manual_clock(10);
  EXPECT_TRUE(Ignored(filter, kWnd, WM_LBUTTONDOWN, 5000));
  EXPECT_FALSE(Ignored(filter, kWnd, WM_LBUTTONDOWN, 5001));
  // The clock setting outlives this test, so it has to be switched back.
  qhost::use_manual_clock(false);
}

TEST(MvIgnoreMsg, KindsAndWindowsCanBeAddedAndRemoved) {
  CMvIgnoreMsg filter;
  EXPECT_TRUE(filter.AddIgnoreMsg(WM_KEYDOWN));
  // Adding a kind twice succeeds, which is why the removal below has to take out more than one
  // entry.
  EXPECT_TRUE(filter.AddIgnoreMsg(WM_KEYDOWN));
  filter.AddHwndTime(kWnd, 1000);
  EXPECT_TRUE(Ignored(filter, kWnd, WM_KEYDOWN, 900));

  filter.RemoveIgnoreMsg(WM_KEYDOWN);  // every copy
  EXPECT_FALSE(Ignored(filter, kWnd, WM_KEYDOWN, 900));
  filter.RemoveIgnoreMsg(WM_MOUSEMOVE);
  EXPECT_FALSE(Ignored(filter, kWnd, WM_MOUSEMOVE, 900));
  EXPECT_TRUE(Ignored(filter, kWnd, WM_LBUTTONDOWN, 900));  // the others stay
  EXPECT_TRUE(Ignored(filter, kWnd, WM_LBUTTONUP, 900));

  filter.AddHwndTime(kOtherWnd, 1000);
  // Now kWnd has two marks with the one of kOtherWnd between them. RemoveHwnd must take both and
  // keep the one in the middle.
  filter.AddHwndTime(kWnd, 2000);
  filter.RemoveHwnd(kWnd);
  EXPECT_FALSE(Ignored(filter, kWnd, WM_LBUTTONDOWN, 900));
  EXPECT_TRUE(Ignored(filter, kOtherWnd, WM_LBUTTONDOWN, 900));
}

TEST(MvIgnoreMsg, The65thKindAndThe129thMarkFailWithTheirLogLines) {
  qtest::LogCapture log;
  CMvIgnoreMsg filter;  // holds three kinds already
  // The three initial kinds and these 61 fill all 64 places; WM_USER + 60 is the last one.
  for (UINT i = 0; i < 61; i++) ASSERT_TRUE(filter.AddIgnoreMsg(WM_USER + i));
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_FALSE(filter.AddIgnoreMsg(WM_KEYDOWN));
  filter.AddHwndTime(kWnd, 1000);
  // Older than the mark, yet it passes, because its kind was refused.
  EXPECT_FALSE(Ignored(filter, kWnd, WM_KEYDOWN, 900));
  EXPECT_TRUE(Ignored(filter, kWnd, WM_USER + 60, 900));
  filter.RemoveHwnd(kWnd);

  // Handles 0x100 to 0x17F take all 128 places. kWnd, 0x1000, is not among them, and 0x17F checks
  // the last place below.
  for (int i = 0; i < 128; i++) ASSERT_TRUE(filter.AddHwndTime((HWND)(UINT_PTR)(0x100 + i), 1000));
  EXPECT_FALSE(filter.AddHwndTime(kWnd, 1000));
  EXPECT_FALSE(Ignored(filter, kWnd, WM_LBUTTONDOWN, 900));
  EXPECT_TRUE(Ignored(filter, (HWND)(UINT_PTR)0x17F, WM_LBUTTONDOWN, 900));

  auto lines = log.Lines();
  // Exactly one line for each refused call; the successful ones log nothing.
  ASSERT_EQ(2u, lines.size());
  EXPECT_NE(std::string::npos,
            lines[0].find("  error: In CMvIgnoreMsg::AddIgnoreMsg, Too many ignore messages"));
  EXPECT_NE(std::string::npos,
            lines[1].find("  error: In CMvIgnoreMsg::AddHwndTime, Too many ignore HWNDs"));
}

TEST(MvIgnoreMsg, NullMessageIsAProgrammingError) {
  qtest::BreakCatcher breaks;
  CMvIgnoreMsg filter;
  EXPECT_FALSE(filter.IsIgnoreMsg(NULL));
  EXPECT_EQ(1, breaks.Count());
}
