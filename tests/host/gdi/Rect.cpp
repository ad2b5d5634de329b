/*
 * Pins down the results of the Win32 rectangle calls and the layout of COLORREF. Most cases sit in
 * tables that a loop runs through, with the edge cases being empty, touching, inverted and extreme
 * rectangles and null pointers. The tables are built by R, which itself goes through SetRect, so a
 * fault in SetRect can show up as failures in the other tests too.
 */
#include <windows.h>

#include <climits>

#include <gtest/gtest.h>

namespace {

RECT R(int l, int t, int r, int b) {
  RECT rc;
  SetRect(&rc, l, t, r, b);
  return rc;
}

void ExpectRect(const RECT& rc, int l, int t, int r, int b) {
  EXPECT_EQ(l, rc.left);
  EXPECT_EQ(t, rc.top);
  EXPECT_EQ(r, rc.right);
  EXPECT_EQ(b, rc.bottom);
}

TEST(Rect, SetCopyAndEmpty) {
  RECT rc;
  ASSERT_TRUE(SetRect(&rc, 1, 2, 3, 4));
  ExpectRect(rc, 1, 2, 3, 4);
  RECT copy;
  ASSERT_TRUE(CopyRect(&copy, &rc));
  EXPECT_TRUE(EqualRect(&copy, &rc));
  ASSERT_TRUE(SetRectEmpty(&rc));
  ExpectRect(rc, 0, 0, 0, 0);
  EXPECT_FALSE(SetRect(NULL, 0, 0, 1, 1));
  EXPECT_FALSE(CopyRect(NULL, &rc));
  EXPECT_FALSE(CopyRect(&rc, NULL));
  EXPECT_FALSE(SetRectEmpty(NULL));
}

TEST(Rect, IsRectEmpty) {
  struct Case {
    RECT rc;
    bool bEmpty;
  } cases[] = {
      {R(0, 0, 1, 1), false}, {R(0, 0, 0, 1), true},   {R(0, 0, 1, 0), true},
      {R(5, 5, 4, 9), true},  {R(-3, -3, -2, -2), false}, {R(INT_MIN, INT_MIN, INT_MAX, INT_MAX), false},
  };
  // Emptiness has to come from comparing edges. The width from INT_MIN to INT_MAX does not fit a
  // signed 32-bit integer, so a test on right minus left would get the last case wrong. Inverted
  // edges, such as left 5 and right 4, count as empty.
  for (const Case& c : cases) EXPECT_EQ(c.bEmpty, IsRectEmpty(&c.rc) != FALSE);
  EXPECT_TRUE(IsRectEmpty(NULL));
}

TEST(Rect, EqualRectComparesAllFourFields) {
  RECT a = R(0, 0, 0, 0), b = R(1, 1, 1, 1);
  EXPECT_FALSE(EqualRect(&a, &b));  // both empty, still different
  b = a;
  EXPECT_TRUE(EqualRect(&a, &b));
  EXPECT_FALSE(EqualRect(&a, NULL));
}

TEST(Rect, IntersectRect) {
  struct Case {
    RECT a, b;
    BOOL bResult;
    RECT expected;
  } cases[] = {
      {R(0, 0, 10, 10), R(5, 5, 15, 15), TRUE, R(5, 5, 10, 10)},
      {R(0, 0, 10, 10), R(2, 3, 4, 5), TRUE, R(2, 3, 4, 5)},
      {R(0, 0, 10, 10), R(10, 0, 20, 10), FALSE, R(0, 0, 0, 0)},  // touching edges
      {R(0, 0, 10, 10), R(-5, -5, 0, 3), FALSE, R(0, 0, 0, 0)},
      {R(0, 0, 10, 10), R(3, 3, 3, 8), FALSE, R(0, 0, 0, 0)},    // empty operand
      {R(INT_MIN, INT_MIN, INT_MAX, INT_MAX), R(-1, -1, 1, 1), TRUE, R(-1, -1, 1, 1)},
  };
  for (const Case& c : cases) {
    // Starts from a value that no case expects, so the zero rectangle of a FALSE result must
    // really have been written.
    RECT out = R(7, 7, 7, 7);
    EXPECT_EQ(c.bResult, IntersectRect(&out, &c.a, &c.b));
    EXPECT_TRUE(EqualRect(&out, &c.expected));
  }
  RECT out;
  EXPECT_FALSE(IntersectRect(&out, NULL, &cases[0].a));
}

TEST(Rect, UnionRect) {
  struct Case {
    RECT a, b;
    BOOL bResult;
    RECT expected;
  } cases[] = {
      {R(0, 0, 10, 10), R(5, 5, 15, 15), TRUE, R(0, 0, 15, 15)},
      {R(0, 0, 10, 10), R(20, 20, 20, 30), TRUE, R(0, 0, 10, 10)},  // empty one is ignored
      {R(3, 3, 3, 3), R(-2, 1, 4, 2), TRUE, R(-2, 1, 4, 2)},
      {R(3, 3, 3, 3), R(5, 5, 1, 1), FALSE, R(0, 0, 0, 0)},
  };
  // Two empty operands give FALSE and a zeroed rectangle; one empty operand leaves the other
  // unchanged as the result.
  for (const Case& c : cases) {
    RECT out = R(7, 7, 7, 7);
    EXPECT_EQ(c.bResult, UnionRect(&out, &c.a, &c.b));
    EXPECT_TRUE(EqualRect(&out, &c.expected));
  }
}

TEST(Rect, OffsetAndInflate) {
  RECT rc = R(1, 2, 3, 4);
  ASSERT_TRUE(OffsetRect(&rc, 10, -20));
  ExpectRect(rc, 11, -18, 13, -16);
  // Left and top go down by the amounts, right and bottom go up: 11 - 2 = 9 and 13 + 2 = 15. The
  // negative height moves -18 and -16 both to -17, leaving an empty rectangle.
  ASSERT_TRUE(InflateRect(&rc, 2, -1));
  ExpectRect(rc, 9, -17, 15, -17);
  // Wrapping 32-bit adds, no undefined overflow.
  rc = R(INT_MAX, INT_MIN, INT_MAX, INT_MIN);
  ASSERT_TRUE(OffsetRect(&rc, 1, -1));
  ExpectRect(rc, INT_MIN, INT_MAX, INT_MIN, INT_MAX);
  rc = R(0, 0, 0, 0);
  // Left is 0 - INT_MIN, which wraps back to INT_MIN, and right is 0 + INT_MIN, so all four edges
  // end up equal.
  ASSERT_TRUE(InflateRect(&rc, INT_MIN, INT_MIN));
  ExpectRect(rc, INT_MIN, INT_MIN, INT_MIN, INT_MIN);
  EXPECT_FALSE(OffsetRect(NULL, 1, 1));
  EXPECT_FALSE(InflateRect(NULL, 1, 1));
}

TEST(Rect, PtInRectExcludesRightAndBottom) {
  RECT rc = R(0, 0, 10, 5);
  struct Case {
    POINT pt;
    bool bIn;
  } cases[] = {{{0, 0}, true}, {{9, 4}, true}, {{10, 4}, false}, {{9, 5}, false}, {{-1, 0}, false}};
  for (const Case& c : cases) EXPECT_EQ(c.bIn, PtInRect(&rc, c.pt) != FALSE);
  EXPECT_FALSE(PtInRect(NULL, POINT{0, 0}));
}

TEST(Colour, RgbMacros) {
  const COLORREF cr = RGB(0x12, 0x34, 0x56);
  // Red is in the lowest byte and blue in the third, the reverse of the 0x00RRGGBB pixels used in
  // 32-bit bitmaps.
  EXPECT_EQ(0x00563412u, cr);
  EXPECT_EQ(0x12, GetRValue(cr));
  EXPECT_EQ(0x34, GetGValue(cr));
  EXPECT_EQ(0x56, GetBValue(cr));
}

}  // namespace
