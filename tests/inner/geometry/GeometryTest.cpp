// Rectangle helpers: the unbounded rectangle, rectangle notation, blit
// clipping and alignment.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <windows.h>

#include "inner/MVGeometry.h"
#include "inner/MVRect.h"
#include "inner/MVString.h"
#include "support/BreakCatcher.h"
#include "support/LogCapture.h"

// Kept outside the unnamed namespace: GoogleTest compares from its own namespace and finds this
// only by argument-dependent lookup, which searches the global namespace where RECT lives.
bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
// Global for the same lookup reason; it makes failed comparisons print the four edges.
std::ostream& operator<<(std::ostream& os, const RECT& rc) {
  return os << "{" << rc.left << ", " << rc.top << ", " << rc.right << ", " << rc.bottom << "}";
}

namespace {

const LONG c_nMax = 0x7FFFFFFF;
// Written as a subtraction because 2147483648 does not fit a signed 32-bit value and so cannot
// simply be negated.
const LONG c_nMin = -c_nMax - 1;

// Lets a rectangle be passed to the EXPECT macros. The commas of a bare braced list would be read
// as separators between macro arguments.
RECT R(LONG l, LONG t, LONG r, LONG b) { return RECT{l, t, r, b}; }
const RECT c_rcEmpty = {0, 0, 0, 0};

TEST(Rect, WidthHeightIntersectEqual) {
  CMvRect rc(10, 20, 40, 60);
  EXPECT_EQ(rc.Width(), 30);
  EXPECT_EQ(rc.Height(), 40);
  CMvRect rcOut;
  // The result takes the larger left and top and the smaller right and bottom: 30, 20, 40, 30.
  EXPECT_TRUE(rcOut.IntersectRect(rc, R(30, 0, 100, 30)));
  EXPECT_EQ(rcOut, R(30, 20, 40, 30));
  // The rectangles only touch at x = 40. Right edges are exclusive, so nothing is shared and the
  // output, which still holds the last result, must become empty.
  EXPECT_FALSE(rcOut.IntersectRect(rc, R(40, 0, 100, 30)));
  EXPECT_TRUE(rcOut.IsRectEmpty());
  EXPECT_TRUE(rc == R(10, 20, 40, 60));
  EXPECT_FALSE(rc == R(10, 20, 40, 61));
  CMvRect rcWide(c_nMin, c_nMin, c_nMax, c_nMax);
  // The true width is 4294967295. Width clamps it to the largest 32-bit value, while Width64
  // returns it exactly.
  EXPECT_EQ(rcWide.Width(), c_nMax);
  EXPECT_EQ(rcWide.Width64(), 0xFFFFFFFFLL);
  // Clamping works downwards too: the true width here is -4294967295.
  EXPECT_EQ(CMvRect(c_nMax, 0, c_nMin, 0).Width(), c_nMin);
}

TEST(RectLarge, SetAndTest) {
  RECT rc = {1, 2, 3, 4};
  SetRectLarge(&rc);
  EXPECT_EQ(rc, R(-65535, -65535, 65535, 65535));
  EXPECT_TRUE(IsRectLarge(&rc));
  // Moves one edge at a time by one, indexing the four consecutive LONG members from left. A test
  // that looked at fewer than four edges would miss one of them.
  for (int i = 0; i < 4; ++i) {
    RECT rcOff = rc;
    (&rcOff.left)[i] += 1;
    EXPECT_FALSE(IsRectLarge(&rcOff)) << i;
  }
}

TEST(RectLarge, NullIsChecked) {
  qtest::LogCapture log;
  qtest::BreakCatcher breaks;
  // Failed checks also print to stderr. The text is captured only to keep it out of the test
  // output and is then dropped.
  testing::internal::CaptureStderr();
  SetRectLarge(NULL);
  EXPECT_FALSE(IsRectLarge(NULL));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(breaks.Count(), 2);
  EXPECT_EQ(log.Messages(), (std::vector<std::string>{"SetRectLarge,check(NULL != lpRect)fail",
                                                      "IsRectLarge,check(NULL != lpRect)fail"}));
}

// rc is the expected rectangle and is consulted only when bResult is TRUE.
struct RectStrCase {
  const char16_t* pText;
  BOOL bResult;
  RECT rc;
};

// Good for ASCII only, since each unit is narrowed to one char. Control characters become blanks
// so that a test label stays on one line.
std::string Utf8(const char16_t* p) {
  std::string str;
  for (; *p != 0; ++p) str.push_back(*p < 0x20 ? ' ' : static_cast<char>(*p));
  return str;
}

void PrintTo(const RectStrCase& c, std::ostream* os) { *os << "\"" << Utf8(c.pText) << "\""; }

class RectStr : public testing::TestWithParam<RectStrCase> {};

TEST_P(RectStr, Converts) {
  // Preset to -1 so that a failed conversion can be seen to leave the output untouched.
  RECT rc = {-1, -1, -1, -1};
  EXPECT_EQ(ConvertRectStrToRect(GetParam().pText, &rc), GetParam().bResult);
  EXPECT_EQ(rc, GetParam().bResult ? GetParam().rc : R(-1, -1, -1, -1));
}

// The four numbers are left, top, width and height: "10,20,30,40" gives right 10 + 30 = 40 and
// bottom 20 + 40 = 60. A minus sign starts a new number even without a separator, as in
// "10-5,30,40". Pieces that are not numbers are passed over: "a1,2,3,4,5" uses 2, 3, 4, 5, and
// "1,+2,3,4" fails because only three numbers are left. Numbers after the fourth are ignored, and
// a fraction is cut off. In "1,0,2147483647,0" the right edge would be 2147483648, one too many.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectStr,
    testing::Values(RectStrCase{u"10,20,30,40", TRUE, {10, 20, 40, 60}},
                    RectStrCase{u"10 -5 30 40", TRUE, {10, -5, 40, 35}},
                    RectStrCase{u"10-5,30,40", TRUE, {10, -5, 40, 35}},
                    RectStrCase{u"1,2,3", FALSE, {}},
                    RectStrCase{u"  7,8,9,10  ", TRUE, {7, 8, 16, 18}},
                    RectStrCase{u"a1,2,3,4,5", TRUE, {2, 3, 6, 8}},
                    RectStrCase{u"1,2,3,4,5", TRUE, {1, 2, 4, 6}},
                    RectStrCase{u"1\t2\r\n3\n4", TRUE, {1, 2, 4, 6}},
                    RectStrCase{u"1,+2,3,4", FALSE, {}},
                    RectStrCase{u"1.5,2,3,4", TRUE, {1, 2, 4, 6}},
                    RectStrCase{u"", FALSE, {}},
                    RectStrCase{u"-1,-2,-3,-4", TRUE, {-1, -2, -4, -6}},
                    RectStrCase{u"0,0,2147483647,1", TRUE, {0, 0, 2147483647, 1}},
                    RectStrCase{u"-2147483648,0,0,0", TRUE, {c_nMin, 0, c_nMin, 0}},
                    // Sums and numbers beyond 32 bits are refused, not wrapped.
                    RectStrCase{u"1,0,2147483647,0", FALSE, {}},
                    RectStrCase{u"-2,0,-2147483647,0", FALSE, {}},
                    RectStrCase{u"0,0,99999999999999999999999,0", FALSE, {}}));

TEST(RectStr, NullIsChecked) {
  qtest::LogCapture log;
  qtest::BreakCatcher breaks;
  testing::internal::CaptureStderr();
  RECT rc = {};
  EXPECT_FALSE(ConvertRectStrToRect(NULL, &rc));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(breaks.Count(), 1);
  EXPECT_EQ(log.Messages(),
            std::vector<std::string>{"ConvertRectStrToRect,check(NULL != pRectStr)fail"});
}

// One row for the blit tests: two clip rectangles, the requested destination and source, then the
// expected result and both clipped rectangles. The bitblt and stretch tables share it.
struct BltCase {
  const char* pName;
  RECT rcDstClip, rcSrcClip, rcDst, rcSrc;
  BOOL bResult;
  RECT rcFinalDst, rcFinalSrc;
};

void PrintTo(const BltCase& c, std::ostream* os) { *os << c.pName; }

class BitBltRects : public testing::TestWithParam<BltCase> {};

TEST_P(BitBltRects, Clips) {
  const BltCase& c = GetParam();
  // Preset to 9 so that a refused blit has to empty both outputs itself.
  RECT rcDst = {9, 9, 9, 9}, rcSrc = {9, 9, 9, 9};
  EXPECT_EQ(CalcBitBltRects(rcDst, rcSrc, c.rcDstClip, c.rcSrcClip, c.rcDst, c.rcSrc), c.bResult);
  EXPECT_EQ(rcDst, c.rcFinalDst);
  EXPECT_EQ(rcSrc, c.rcFinalSrc);
}

// Whatever is cut from one rectangle must be cut from the other. In "above left of destination"
// the clip removes 10 columns and 5 rows, so the source starts at 10, 5. In "visible source lands
// outside destination clip" the source loses its first 10 columns, which moves the destination
// start from 90 to 100, just past the clip, and nothing is left. In "offsets beyond 32 bits" both
// widths are 2147483658, more than a LONG holds, so the intermediate arithmetic has to be wider.
INSTANTIATE_TEST_SUITE_P(
    Cases, BitBltRects,
    testing::Values(
        BltCase{"inside", {0, 0, 100, 100}, {0, 0, 50, 50}, {10, 10, 30, 30}, {0, 0, 20, 20},
                TRUE, {10, 10, 30, 30}, {0, 0, 20, 20}},
        BltCase{"half outside destination", {0, 0, 100, 100}, {0, 0, 50, 50}, {90, 10, 110, 30},
                {5, 5, 25, 25}, TRUE, {90, 10, 100, 30}, {5, 5, 15, 25}},
        BltCase{"above left of destination", {0, 0, 100, 100}, {0, 0, 50, 50}, {-10, -5, 10, 15},
                {0, 0, 20, 20}, TRUE, {0, 0, 10, 15}, {10, 5, 20, 20}},
        BltCase{"source partly outside its bounds", {0, 0, 100, 100}, {0, 0, 50, 50},
                {0, 0, 20, 20}, {40, -10, 60, 10}, TRUE, {0, 10, 10, 20}, {40, 0, 50, 10}},
        BltCase{"source outside its bounds", {0, 0, 100, 100}, {0, 0, 50, 50}, {0, 0, 20, 20},
                {60, 60, 80, 80}, FALSE, c_rcEmpty, c_rcEmpty},
        BltCase{"destination outside its clip", {0, 0, 100, 100}, {0, 0, 50, 50},
                {200, 0, 220, 20}, {0, 0, 20, 20}, FALSE, c_rcEmpty, c_rcEmpty},
        BltCase{"visible source lands outside destination clip", {0, 0, 100, 100},
                {0, 0, 50, 50}, {90, 0, 110, 20}, {-10, 0, 10, 20}, FALSE, c_rcEmpty, c_rcEmpty},
        BltCase{"empty", {0, 0, 100, 100}, {0, 0, 50, 50}, {10, 10, 10, 10}, {0, 0, 0, 0}, FALSE,
                c_rcEmpty, c_rcEmpty},
        BltCase{"offsets beyond 32 bits", {0, 0, 100, 100}, {c_nMax - 50, 0, c_nMax, 50},
                {c_nMin, 0, 10, 10}, {-11, 0, c_nMax, 10}, TRUE, {0, 0, 10, 10},
                {c_nMax - 10, 0, c_nMax, 10}},
        BltCase{"far offsets", {0, 0, 100, 100}, {c_nMax - 50, 0, c_nMax, 50},
                {-10, 0, 10, 10}, {c_nMax - 20, 0, c_nMax, 10}, TRUE, {0, 0, 10, 10},
                {c_nMax - 10, 0, c_nMax, 10}}));

struct UnequalCase {
  RECT rcDst, rcSrc;
  const char* pMessage;
};

void PrintTo(const UnequalCase& c, std::ostream* os) { *os << c.rcDst << " from " << c.rcSrc; }

class BitBltRectsUnequal : public testing::TestWithParam<UnequalCase> {};

TEST_P(BitBltRectsUnequal, SizesAreChecked) {
  qtest::LogCapture log;
  qtest::BreakCatcher breaks;
  testing::internal::CaptureStderr();
  RECT rcDst = {9, 9, 9, 9}, rcSrc = {9, 9, 9, 9};
  // Clips spanning the whole coordinate range leave the unequal sizes as the only reason for
  // refusal.
  EXPECT_FALSE(CalcBitBltRects(rcDst, rcSrc, R(c_nMin, c_nMin, c_nMax, c_nMax),
                               R(c_nMin, c_nMin, c_nMax, c_nMax), GetParam().rcDst,
                               GetParam().rcSrc));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(breaks.Count(), 1);
  EXPECT_EQ(rcDst, c_rcEmpty);
  EXPECT_EQ(rcSrc, c_rcEmpty);
  EXPECT_EQ(log.Messages(), std::vector<std::string>{GetParam().pMessage});
}

// In the last case the true widths are 4294967295 and 4294967294. Width returns the same clamped
// value for both, so that check passes and only the 64-bit comparison tells them apart.
INSTANTIATE_TEST_SUITE_P(
    Cases, BitBltRectsUnequal,
    testing::Values(
        UnequalCase{{0, 0, 10, 10}, {0, 0, 11, 10}, "CalcBitBltRects,check(rcDst.Width() == rcSrc.Width())fail"},
        UnequalCase{{0, 0, 10, 10}, {0, 0, 10, 9}, "CalcBitBltRects,check(rcDst.Height() == rcSrc.Height())fail"},
        // Both widths saturate to the same 32-bit value but differ.
        UnequalCase{{c_nMin, 0, c_nMax, 10}, {c_nMin + 1, 0, c_nMax, 10},
                    "CalcBitBltRects,check(rcDst.Width64() == rcSrc.Width64())fail"}));

TEST(BitBltRects, OutputsMayBeInputs) {
  RECT rcDst = {90, 10, 110, 30}, rcSrc = {5, 5, 25, 25};
  // The results are written over the inputs, so every input edge has to be read before the first
  // output is stored. The expected numbers equal those of the "half outside destination" case.
  EXPECT_TRUE(CalcBitBltRects(rcDst, rcSrc, R(0, 0, 100, 100), R(0, 0, 50, 50), rcDst, rcSrc));
  EXPECT_EQ(rcDst, R(90, 10, 100, 30));
  EXPECT_EQ(rcSrc, R(5, 5, 15, 25));
}

// Needs its own fixture although the row type is shared, because a table is attached to a fixture
// and these rows expect scaling.
class StretchBltRects : public testing::TestWithParam<BltCase> {};

TEST_P(StretchBltRects, Clips) {
  const BltCase& c = GetParam();
  RECT rcDst = {9, 9, 9, 9}, rcSrc = {9, 9, 9, 9};
  EXPECT_EQ(CalcStretchBltRects(rcDst, rcSrc, c.rcDstClip, c.rcSrcClip, c.rcDst, c.rcSrc),
            c.bResult);
  EXPECT_EQ(rcDst, c.rcFinalDst);
  EXPECT_EQ(rcSrc, c.rcFinalSrc);
}

// Clipping is converted through the scale. In "double onto left half" 200 destination columns show
// 100 source columns, so the 100 columns that stay visible need source columns 0 to 50. In "halve,
// source clipped" the source keeps columns 50 to 100, half of its width, and the destination
// shrinks from 50 to 25 columns. In "huge scale stays defined" two source columns are spread over
// 4294967295, so the 100 visible ones cover far less than one source column and the result is
// empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, StretchBltRects,
    testing::Values(
        BltCase{"double onto left half", {0, 0, 100, 200}, {0, 0, 100, 100}, {0, 0, 200, 200},
                {0, 0, 100, 100}, TRUE, {0, 0, 100, 200}, {0, 0, 50, 100}},
        BltCase{"unscaled goes the bitblt way", {0, 0, 100, 100}, {0, 0, 50, 50},
                {90, 10, 110, 30}, {5, 5, 25, 25}, TRUE, {90, 10, 100, 30}, {5, 5, 15, 25}},
        BltCase{"all visible", {0, 0, 300, 300}, {0, 0, 100, 100}, {0, 0, 200, 200},
                {0, 0, 100, 100}, TRUE, {0, 0, 200, 200}, {0, 0, 100, 100}},
        BltCase{"halve, source clipped", {0, 0, 100, 100}, {0, 0, 100, 100}, {0, 0, 50, 50},
                {50, 0, 150, 100}, TRUE, {0, 0, 25, 50}, {50, 0, 100, 100}},
        BltCase{"source outside", {0, 0, 100, 100}, {0, 0, 100, 100}, {0, 0, 50, 50},
                {200, 0, 300, 100}, FALSE, c_rcEmpty, c_rcEmpty},
        BltCase{"destination outside", {0, 0, 100, 100}, {0, 0, 100, 100}, {100, 0, 150, 50},
                {0, 0, 100, 100}, FALSE, c_rcEmpty, c_rcEmpty},
        BltCase{"huge scale stays defined", {0, 0, 100, 100}, {0, 0, 10, 10},
                {c_nMin, 0, c_nMax, 100}, {0, 0, 2, 10}, FALSE, c_rcEmpty, c_rcEmpty}));

// As the tables below show, flag 1 centres horizontally, 2 aligns right, 4 centres vertically and
// 8 aligns to the bottom. Without a flag for an axis, the image goes to the left or top.
struct AlignCase {
  const char* pName;
  RECT rcArea, rcImage;
  UINT nFlags;
  RECT rcDst, rcSrc;
};

void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.pName; }

class AlignBltRects : public testing::TestWithParam<AlignCase> {};

TEST_P(AlignBltRects, PlacesAndClips) {
  const AlignCase& c = GetParam();
  // Left uninitialised: the function has to fill both in every case, the empty image included.
  RECT rcDst, rcSrc;
  CalcAlignBltRects(rcDst, rcSrc, c.rcArea, c.rcImage, c.nFlags);
  EXPECT_EQ(rcDst, c.rcDst);
  EXPECT_EQ(rcSrc, c.rcSrc);
  // Alignment never scales, so both rectangles must have the same size.
  EXPECT_EQ(rcDst.right - rcDst.left, rcSrc.right - rcSrc.left);
  EXPECT_EQ(rcDst.bottom - rcDst.top, rcSrc.bottom - rcSrc.top);
}

// A small image is moved within the area and a large one is cut. Centring 10 in 30 starts the
// destination at (30 - 10) / 2 = 10; centring 30 in 10 starts the source at 10 instead. The axes
// are independent, so "wide area, tall image" shifts the destination horizontally and the source
// vertically. An odd difference of 21 gives an offset of 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlignBltRects,
    testing::Values(
        AlignCase{"small image centred", {0, 0, 30, 30}, {0, 0, 10, 10}, 1 | 4, {10, 10, 20, 20},
                  {0, 0, 10, 10}},
        AlignCase{"large image centred", {0, 0, 10, 10}, {0, 0, 30, 30}, 1 | 4, {0, 0, 10, 10},
                  {10, 10, 20, 20}},
        AlignCase{"top left", {5, 5, 35, 35}, {0, 0, 10, 10}, 0, {5, 5, 15, 15}, {0, 0, 10, 10}},
        AlignCase{"bottom right", {0, 0, 30, 30}, {0, 0, 10, 10}, 2 | 8, {20, 20, 30, 30},
                  {0, 0, 10, 10}},
        AlignCase{"large image bottom right", {0, 0, 10, 10}, {0, 0, 30, 30}, 2 | 8,
                  {0, 0, 10, 10}, {20, 20, 30, 30}},
        AlignCase{"centre wins over right", {0, 0, 30, 30}, {0, 0, 10, 10}, 1 | 2 | 4 | 8,
                  {10, 10, 20, 20}, {0, 0, 10, 10}},
        AlignCase{"odd difference rounds down", {0, 0, 31, 10}, {0, 0, 10, 10}, 1,
                  {10, 0, 20, 10}, {0, 0, 10, 10}},
        AlignCase{"wide area, tall image", {0, 0, 30, 10}, {0, 0, 10, 30}, 1 | 4,
                  {10, 0, 20, 10}, {0, 10, 10, 20}},
        AlignCase{"empty image", {0, 0, 30, 30}, {0, 0, 0, 0}, 1 | 4, {0, 0, 0, 0}, {0, 0, 0, 0}}));

TEST(AlignRects, PlacesWithoutClipping) {
  RECT rcDst, rcSrc;
  // Horizontally centred at 10, and at the bottom from row 20.
  CalcAlignRects(rcDst, rcSrc, R(0, 0, 30, 30), R(0, 0, 10, 10), 1 | 8);
  EXPECT_EQ(rcDst, R(10, 20, 20, 30));
  EXPECT_EQ(rcSrc, R(0, 0, 10, 10));
  // The image is larger than the area, so the offset goes to the source: flag 2 picks columns 20
  // to 30, and without a vertical flag the rows start at 0.
  CalcAlignRects(rcDst, rcSrc, R(0, 0, 10, 10), R(0, 0, 30, 30), 2);
  EXPECT_EQ(rcDst, R(0, 0, 10, 10));
  EXPECT_EQ(rcSrc, R(20, 0, 30, 10));
}

// Uses the same flag values as AlignCase, but here an axis without a flag keeps its position and
// is not moved to the left or top.
struct MoveCase {
  RECT rcMove, rcRef;
  UINT nFlags;
  RECT rcResult;
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.rcMove << " in " << c.rcRef << " flags " << c.nFlags; }

class AlignRectInRectCase : public testing::TestWithParam<MoveCase> {};

TEST_P(AlignRectInRectCase, MovesKeepingSize) {
  RECT rc = GetParam().rcMove;
  AlignRectInRect(rc, GetParam().rcRef, GetParam().nFlags);
  EXPECT_EQ(rc, GetParam().rcResult);
}

// Only the position changes, never the size. A 40-wide rectangle centred in 30 starts at (30 - 40)
// / 2 = -5 and sticks out on both sides. When both flags of an axis are set, centring wins. The
// last reference is wider than a LONG can express, yet the right-aligned result must still be
// exact.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlignRectInRectCase,
    testing::Values(MoveCase{{3, 4, 13, 14}, {0, 0, 30, 30}, 0, {3, 4, 13, 14}},
                    MoveCase{{3, 4, 13, 14}, {0, 0, 30, 30}, 1, {10, 4, 20, 14}},
                    MoveCase{{3, 4, 13, 14}, {0, 0, 30, 30}, 2, {20, 4, 30, 14}},
                    MoveCase{{3, 4, 13, 14}, {0, 0, 30, 30}, 4, {3, 10, 13, 20}},
                    MoveCase{{3, 4, 13, 14}, {0, 0, 30, 30}, 8, {3, 20, 13, 30}},
                    MoveCase{{3, 4, 13, 14}, {0, 0, 30, 30}, 1 | 2 | 4 | 8, {10, 10, 20, 20}},
                    MoveCase{{0, 0, 40, 40}, {0, 0, 30, 30}, 1 | 4, {-5, -5, 35, 35}},
                    MoveCase{{0, 0, 10, 10}, {c_nMin, 0, c_nMax, 10}, 2, {c_nMax - 10, 0, c_nMax, 10}}));

TEST(CharInStr, FindsBeforeTheTerminator) {
  EXPECT_TRUE(MvIsCharInStr(u',', TEXT("\t\r\n ,-")));
  EXPECT_TRUE(MvIsCharInStr(u'\t', TEXT("\t\r\n ,-")));
  EXPECT_FALSE(MvIsCharInStr(u'x', TEXT("\t\r\n ,-")));
  // The terminator ends the search and is not a member of the set, so searching for 0 must not
  // match it.
  EXPECT_FALSE(MvIsCharInStr(0, TEXT("abc")));
  EXPECT_FALSE(MvIsCharInStr(u'a', TEXT("")));
}

struct ColorCase {
  const char16_t* pText;
  COLORREF cr;
};

void PrintTo(const ColorCase& c, std::ostream* os) { *os << "\"" << Utf8(c.pText) << "\""; }

class HexColor : public testing::TestWithParam<ColorCase> {};

TEST_P(HexColor, Converts) { EXPECT_EQ(MvHexStrToColor(GetParam().pText), GetParam().cr); }

// The text is red, green, blue, but a COLORREF keeps red in its low byte, so "123456" becomes
// 0x563412. With more than six digits the last six count. Parsing stops at the first character
// that is not a hex digit, and the digits read so far form a plain number: "12zz" is 0x12, which
// is the blue part, hence 0x120000.
INSTANTIATE_TEST_SUITE_P(Cases, HexColor,
                         testing::Values(ColorCase{u"FF0000", 255u}, ColorCase{u"0x00FF00", 65280u},
                                         ColorCase{u"0000ff", 0xFF0000u},
                                         ColorCase{u"123456", 0x563412u},
                                         ColorCase{u"AB123456", 0x563412u},
                                         ColorCase{u"12zz", 0x120000u}, ColorCase{u"zz", 0u},
                                         ColorCase{u"", 0u}));

}  // namespace
