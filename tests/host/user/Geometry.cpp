// Geometry and z-order: rectangles, coordinate mapping, SetWindowPos and the
// window under a point.
#include <windows.h>

#include <vector>

#include <gtest/gtest.h>

#include "UserTestSupport.h"

namespace {

using usertest::Log;
using usertest::MessagesOf;
using usertest::UserTest;

// Checks window positions, stacking order and point lookup against hand-computed values. This
// helper walks the top-level windows from first to last and keeps those it was asked about, so
// unrelated windows cannot disturb the expected order; its list must not be empty, because the
// walk starts from the first entry. The tests build on earlier steps: each move starts from the
// state the previous one left.
std::vector<HWND> TopLevelOrder(const std::vector<HWND>& among) {
  std::vector<HWND> out;
  for (HWND h = GetWindow(among.front(), GW_HWNDFIRST); h != NULL; h = GetWindow(h, GW_HWNDNEXT))
    for (HWND x : among)
      if (x == h) out.push_back(h);
  return out;
}

TEST_F(UserTest, ChildRectanglesAndPointsMapThroughEveryParent) {
  HWND hTop = Make(WS_POPUP | WS_VISIBLE, 10, 5, 40, 30);
  HWND hChild = Make(WS_CHILD | WS_VISIBLE, 3, 4, 20, 10, hTop);
  HWND hInner = Make(WS_CHILD | WS_VISIBLE, 2, 1, 6, 5, hChild);
  RECT rc;
  ASSERT_TRUE(GetWindowRect(hInner, &rc));
  // Offsets add up through the parents: 10 + 3 + 2 = 15 and 5 + 4 + 1 = 10. Adding the 6 by 5 size
  // gives 21 and 15, both exclusive.
  EXPECT_EQ(15, rc.left);
  EXPECT_EQ(10, rc.top);
  EXPECT_EQ(21, rc.right);
  EXPECT_EQ(15, rc.bottom);
  ASSERT_TRUE(GetClientRect(hInner, &rc));
  EXPECT_EQ(0, rc.left);
  EXPECT_EQ(6, rc.right);
  EXPECT_EQ(5, rc.bottom);
  POINT pt = {1, 1};
  ASSERT_TRUE(ClientToScreen(hInner, &pt));
  EXPECT_EQ(16, pt.x);
  EXPECT_EQ(11, pt.y);
  // The point is still in screen coordinates from the call above, so 16 - 10 and 11 - 5 both give
  // 6.
  ASSERT_TRUE(ScreenToClient(hTop, &pt));
  EXPECT_EQ(6, pt.x);
  EXPECT_EQ(6, pt.y);
  POINT pts[2] = {{0, 0}, {1, 2}};
  // The return value packs the shift applied, x in the low word and y in the high word. The inner
  // window lies at (2, 1) in its parent, so (1, 2) becomes (3, 3).
  EXPECT_EQ(MAKELONG(2, 1), MapWindowPoints(hInner, hChild, pts, 2));
  EXPECT_EQ(3, pts[1].x);
  EXPECT_EQ(3, pts[1].y);
  EXPECT_EQ(0, MapWindowPoints(hInner, hChild, NULL, 2));
}

TEST_F(UserTest, MoveWindowSendsMoveAndSizeOnlyForWhatChanged) {
  HWND h = Make(WS_POPUP, 0, 0, 10, 10);
  // Creation already logged messages; clearing them leaves just those the move causes.
  Log().clear();
  EXPECT_TRUE(MoveWindow(h, 5, 6, 10, 10, TRUE));
  EXPECT_EQ(std::vector<UINT>{WM_MOVE}, MessagesOf(h));
  Log().clear();
  // The position repeats, so only the size counts as changed. The height of -3 is clamped to 0,
  // which puts the bottom at 6 + 0.
  EXPECT_TRUE(MoveWindow(h, 5, 6, 12, -3, TRUE));
  EXPECT_EQ(std::vector<UINT>{WM_SIZE}, MessagesOf(h));
  EXPECT_EQ(MAKELPARAM(12, 0), Log().back().lParam);
  RECT rc;
  GetWindowRect(h, &rc);
  EXPECT_EQ(17, rc.right);
  EXPECT_EQ(6, rc.bottom);
  // SetWindowPos with SWP_NOMOVE | SWP_NOSIZE changes neither.
  Log().clear();
  EXPECT_TRUE(SetWindowPos(h, NULL, 50, 50, 50, 50, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER));
  EXPECT_TRUE(MessagesOf(h).empty());
}

TEST_F(UserTest, ZOrderFollowsSetWindowPosAndKeepsTopmostWindowsAbove) {
  HWND a = Make(WS_POPUP, 0, 0, 5, 5);
  HWND b = Make(WS_POPUP, 0, 0, 5, 5);
  HWND c = Make(WS_POPUP, 0, 0, 5, 5);
  const std::vector<HWND> all = {a, b, c};
  // New top-level windows go on top.
  EXPECT_EQ((std::vector<HWND>{c, b, a}), TopLevelOrder(all));
  // Each entry holds the full order expected after its step, top first, and starts from the
  // previous entry's result, so the steps cannot be reordered on their own.
  struct Step {
    HWND hWnd;
    HWND hAfter;
    std::vector<HWND> want;
  } steps[] = {
      {a, HWND_TOP, {a, c, b}},
      {a, HWND_BOTTOM, {c, b, a}},
      {c, b, {b, c, a}},
      {a, HWND_TOPMOST, {a, b, c}},
      // A topmost window stays above the others whatever is asked.
      {b, HWND_TOP, {a, b, c}},
      {a, c, {b, c, a}},
  };
  for (const Step& s : steps) {
    EXPECT_TRUE(SetWindowPos(s.hWnd, s.hAfter, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    EXPECT_EQ(s.want, TopLevelOrder(all));
  }
  // After b (not topmost) a lost its topmost style by going below it.
  EXPECT_EQ(0, GetWindowLongW(a, GWL_EXSTYLE) & WS_EX_TOPMOST);
  // Inserting after a window that is no sibling fails.
  HWND hChild = Make(WS_CHILD, 0, 0, 1, 1, a);
  EXPECT_FALSE(SetWindowPos(b, hChild, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_EQ((DWORD)ERROR_INVALID_PARAMETER, GetLastError());
}

TEST_F(UserTest, WindowFromPointFindsTheTopmostVisibleWindowAndSkipsDisabledChildren) {
  HWND hLow = Make(WS_POPUP | WS_VISIBLE, 0, 0, 40, 40);
  HWND hHigh = Make(WS_POPUP | WS_VISIBLE, 20, 20, 20, 20);
  HWND hChild = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, hHigh);
  // Made last, this window lies above the others and covers every point tested, so the cases fail
  // if hidden windows are not skipped.
  HWND hHidden = Make(WS_POPUP, 0, 0, 64, 48);
  (void)hHidden;
  struct Case {
    POINT pt;
    // The right and bottom edges are exclusive: both visible windows end at 40, so (39, 39) hits
    // and (40, 40) finds nothing.
    HWND want;
  } cases[] = {{{5, 5}, hLow}, {{25, 25}, hChild}, {{35, 35}, hHigh}, {{39, 39}, hHigh},
               {{40, 40}, NULL}, {{19, 25}, hLow}};
  for (const Case& c : cases) EXPECT_EQ(c.want, WindowFromPoint(c.pt)) << c.pt.x << "," << c.pt.y;
  EnableWindow(hChild, FALSE);
  EXPECT_EQ(hHigh, WindowFromPoint({25, 25}));
  ShowWindow(hHigh, SW_HIDE);
  EXPECT_EQ(hLow, WindowFromPoint({25, 25}));
}

}  // namespace
