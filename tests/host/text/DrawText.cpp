// DrawTextW: placement for every alignment, line breaks, word wrap, the
// calculated rectangle, clipping, ellipses, prefixes, counts and bad input.
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "TextTestSupport.h"

namespace {

using gditest::Canvas;
using texttest::ink_of;
using texttest::log_font;
using texttest::pixels_of;
using texttest::prepare;
using texttest::SelectedFont;
using texttest::white;

using texttest::W;

// Height of one line in the font selected at the time of the call, so select the font first. The
// tests build their expected heights and positions from it and thus hold no pixel sizes that
// depend on the font.
int line_height(HDC hdc) {
  TEXTMETRICW tm = {};
  EXPECT_TRUE(GetTextMetricsW(hdc, &tm));
  return tm.tmHeight;
}

// The rectangle starts at 0, so the right edge that DT_CALCRECT writes back is the width itself.
// Nothing is drawn, which allows a call in the middle of a pixel test. Prefixes are processed as
// usual: an '&' in the text would not be measured literally.
int text_width(HDC hdc, const char16_t* p) {
  RECT rc = {0, 0, 10000, 10000};
  DrawTextW(hdc, W(p), -1, &rc, DT_SINGLELINE | DT_CALCRECT);
  return rc.right;
}

TEST(DrawText, PlacesSingleLinesForEveryAlignment) {
  struct Case {
    UINT nFormat;
    int nX;  // 0 left, 1 centre, 2 right
    int nY;  // 0 top, 1 centre, 2 bottom
  } cases[] = {
      {DT_LEFT | DT_TOP, 0, 0},       {DT_CENTER | DT_TOP, 1, 0},      {DT_RIGHT | DT_TOP, 2, 0},
      {DT_LEFT | DT_VCENTER, 0, 1},   {DT_CENTER | DT_VCENTER, 1, 1},  {DT_RIGHT | DT_VCENTER, 2, 1},
      {DT_LEFT | DT_BOTTOM, 0, 2},    {DT_CENTER | DT_BOTTOM, 1, 2},   {DT_RIGHT | DT_BOTTOM, 2, 2},
  };
  for (int nBits : {16, 32}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << nBits << " bits, format " << c.nFormat);
      Canvas canvas(320, 130, nBits);
      prepare(canvas);
      SelectedFont font(canvas.dc(), log_font("DejaVu Sans", -16));
      const int nWidth = text_width(canvas.dc(), u"HHxH");
      const int nHeight = line_height(canvas.dc());
      RECT rc = {20, 10, 300, 111};  // 280 x 101: odd free height for the centre
      const int nResult = DrawTextW(canvas.dc(), W(u"HHxH"), -1, &rc, c.nFormat | DT_SINGLELINE);
      // Centring halves the free width with integer division: a text 41 wide leaves 239 pixels, so
      // it starts at 20 + 119 = 139.
      const int x = c.nX == 0 ? 20 : c.nX == 1 ? 20 + (280 - nWidth) / 2 : 300 - nWidth;
      const int y = c.nY == 0 ? 10 : c.nY == 1 ? 10 + (101 - nHeight) / 2 : 111 - nHeight;
      EXPECT_EQ(y - 10 + nHeight, nResult);
      const texttest::Ink ink = ink_of(canvas, white(nBits));
      // The ink box means nothing without ink, so the test stops here if nothing was drawn.
      ASSERT_GT(ink.nCount, 0);
      // 'H' has a small side bearing; the cap height sits in the cell's upper part.
      EXPECT_GE(ink.box.left, x);
      EXPECT_LE(ink.box.left, x + 3);
      EXPECT_LE(ink.box.right, x + nWidth);
      EXPECT_GE(ink.box.right, x + nWidth - 4);
      EXPECT_GE(ink.box.top, y);
      EXPECT_LE(ink.box.top, y + nHeight / 2);
      EXPECT_LE(ink.box.bottom, y + nHeight);
      EXPECT_GE(ink.box.bottom, y + nHeight / 2);
    }
  }
}

// DT_VCENTER has no effect unless DT_SINGLELINE is given as well. Had it been applied, the result
// would include the offset from the top and the pixels would differ from the DT_TOP canvas.
TEST(DrawText, VerticalPlacementNeedsSingleLine) {
  Canvas a(200, 100, 32), b(200, 100, 32);
  prepare(a);
  prepare(b);
  SelectedFont fa(a.dc(), log_font("DejaVu Sans", -16));
  SelectedFont fb(b.dc(), log_font("DejaVu Sans", -16));
  RECT rc = {0, 0, 200, 100};
  const int nHeight = line_height(a.dc());
  EXPECT_EQ(nHeight, DrawTextW(a.dc(), W(u"Middle"), -1, &rc, DT_VCENTER));
  EXPECT_EQ(nHeight, DrawTextW(b.dc(), W(u"Middle"), -1, &rc, DT_TOP));
  EXPECT_EQ(pixels_of(a), pixels_of(b));
}

TEST(DrawText, CentresWithinTheVerticalFreeSpace) {
  Canvas canvas(200, 80, 32);
  prepare(canvas);
  SelectedFont font(canvas.dc(), log_font("DejaVu Sans", -16));
  const int nHeight = line_height(canvas.dc());
  RECT rc = {0, 0, 200, 80};
  DrawTextW(canvas.dc(), W(u"\u2588"), -1, &rc, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  const texttest::Ink ink = ink_of(canvas, white(32));
  // The full block fills the cell, so its ink is the cell, centred.
  const int nTop = (80 - nHeight) / 2;
  // One pixel of tolerance on each edge allows for rounding of the block's outline.
  EXPECT_NEAR(nTop, ink.box.top, 1);
  EXPECT_NEAR(nTop + nHeight, ink.box.bottom, 1);
  // The left margin is compared with the right one, so the block's width need not be known.
  EXPECT_NEAR(ink.box.left, 200 - ink.box.right, 1);
}

TEST(DrawText, BreaksLinesAtLineFeedsAndCarriageReturns) {
  // Carriage return plus line feed is one break. Counted as two it would add an empty line and
  // give three line heights.
  const char16_t* texts[] = {u"Ab\nCd", u"Ab\r\nCd", u"Ab\rCd"};
  for (const char16_t* pText : texts) {
    Canvas canvas(200, 100, 32);
    prepare(canvas);
    SelectedFont font(canvas.dc(), log_font("DejaVu Sans", -16));
    const int nHeight = line_height(canvas.dc());
    RECT rc = {10, 5, 190, 95};
    EXPECT_EQ(2 * nHeight, DrawTextW(canvas.dc(), W(pText), -1, &rc, DT_LEFT));
    const texttest::Ink ink = ink_of(canvas, white(32));
    EXPECT_GT(ink.box.bottom, 5 + nHeight);  // the second line is below the first
    EXPECT_LE(ink.box.bottom, 5 + 2 * nHeight);
    RECT calc = {10, 5, 190, 95};
    // With DT_CALCRECT the result is the same as when drawing, and the bottom edge is the top plus
    // that height.
    EXPECT_EQ(2 * nHeight, DrawTextW(canvas.dc(), W(pText), -1, &calc, DT_CALCRECT));
    EXPECT_EQ(5 + 2 * nHeight, calc.bottom);
    // The right edge follows the wider of the two lines; the expression is a maximum written out.
    EXPECT_EQ(10 + text_width(canvas.dc(), u"Ab") >= 10 + text_width(canvas.dc(), u"Cd")
                  ? 10 + text_width(canvas.dc(), u"Ab")
                  : 10 + text_width(canvas.dc(), u"Cd"),
              calc.right);
    // One line when breaks are not wanted; the break characters take no room.
    RECT single = {10, 5, 190, 95};
    EXPECT_EQ(nHeight, DrawTextW(canvas.dc(), W(pText), -1, &single, DT_SINGLELINE | DT_CALCRECT));
    EXPECT_EQ(10 + text_width(canvas.dc(), u"AbCd"), single.right);
  }
}

TEST(DrawText, EmptyLinesCountAndATrailingBreakAddsNone) {
  Canvas canvas(100, 100, 32);
  SelectedFont font(canvas.dc(), log_font("DejaVu Sans", -16));
  const int nHeight = line_height(canvas.dc());
  struct Case {
    const char16_t* pText;
    // A break ends a line and does not start one. "a\n\nb" is a, an empty line and b, so 3, while
    // "a\n" stays at 1 and "\n\n" at 2.
    int nLines;
  } cases[] = {{u"a\n\nb", 3}, {u"a\n", 1}, {u"\n", 1}, {u"\n\n", 2}, {u"a", 1}};
  for (const Case& c : cases) {
    RECT rc = {0, 0, 100, 100};
    EXPECT_EQ(c.nLines * nHeight, DrawTextW(canvas.dc(), W(c.pText), -1, &rc, DT_CALCRECT));
  }
}

TEST(DrawText, WrapsWordsInsideTheRectangle) {
  for (int nBits : {16, 32}) {
    Canvas canvas(240, 200, nBits);
    prepare(canvas);
    SelectedFont font(canvas.dc(), log_font("DejaVu Sans", -16));
    const int nHeight = line_height(canvas.dc());
    const char16_t* pText = u"one two three four five six seven eight";
    // The rectangle has no height on entry, so the height found can only come from the text. The
    // width of 100 is what limits the lines.
    RECT calc = {20, 10, 120, 10};
    const int nCalc = DrawTextW(canvas.dc(), W(pText), -1, &calc, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_GE(nCalc, 3 * nHeight);
    // Wrapped text is a whole number of lines, with no extra spacing between them.
    EXPECT_EQ(0, nCalc % nHeight);
    EXPECT_LE(calc.right, 120);
    EXPECT_EQ(10 + nCalc, calc.bottom);
    // Drawn without clipping, the ink still stays inside the width.
    RECT rc = {20, 10, 120, 200};
    // DT_NOCLIP matters here: with clipping, a line that was too long would be cut at 120 and the
    // check on the right edge would pass regardless.
    EXPECT_EQ(nCalc, DrawTextW(canvas.dc(), W(pText), -1, &rc, DT_WORDBREAK | DT_NOCLIP));
    const texttest::Ink ink = ink_of(canvas, white(nBits));
    EXPECT_GE(ink.box.left, 20);
    EXPECT_LE(ink.box.right, 120);
    EXPECT_LE(ink.box.bottom, 10 + nCalc);
    // Ink has to reach into the last calculated line, so drawing and measuring agree on the number
    // of lines.
    EXPECT_GT(ink.box.bottom, 10 + nCalc - nHeight);
  }
}

TEST(DrawText, KeepsAWordWiderThanTheRectangleWhole) {
  Canvas canvas(300, 100, 32);
  prepare(canvas);
  SelectedFont font(canvas.dc(), log_font("DejaVu Sans", -16));
  const int nHeight = line_height(canvas.dc());
  const int nWord = text_width(canvas.dc(), u"Supercalifragilistic");
  RECT calc = {0, 0, 40, 0};
  // The long word takes the first line although it is wider than 40, and "is" goes to the second.
  // Splitting the word would give more lines.
  EXPECT_EQ(2 * nHeight,
            DrawTextW(canvas.dc(), W(u"Supercalifragilistic is"), -1, &calc,
                      DT_WORDBREAK | DT_CALCRECT));
  EXPECT_EQ(nWord, calc.right);  // widened to the longest word
}

TEST(DrawText, WrapsBetweenIdeographs) {
  Canvas canvas(100, 100, 32);
  SelectedFont font(canvas.dc(), log_font("DejaVu Sans", -16));
  const int nHeight = line_height(canvas.dc());
  RECT calc = {0, 0, 40, 0};
  // The text has no spaces, so several lines are possible only if a line may break between two
  // ideographs.
  const int n = DrawTextW(canvas.dc(), W(u"中文字中文字中文字"), -1, &calc,
                          DT_WORDBREAK | DT_CALCRECT);
  EXPECT_GE(n, 3 * nHeight);
  EXPECT_LE(calc.right, 40);
}

TEST(DrawText, CalcRectMeasuresAndDrawsNothing) {
  for (int nBits : {16, 32}) {
    Canvas canvas(200, 60, nBits);
    canvas.pattern(7);
    const std::string before = pixels_of(canvas);
    SelectedFont font(canvas.dc(), log_font("DejaVu Sans", -16));
    // A rectangle of 2 x 2 away from the origin shows that left and top stay put and that right
    // and bottom are replaced. The centring flags must not move the result.
    RECT rc = {5, 6, 7, 8};
    const int n = DrawTextW(canvas.dc(), W(u"Measure me"), -1, &rc,
                            DT_CALCRECT | DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    EXPECT_EQ(before, pixels_of(canvas));
    SIZE size = {};
    // 10 is the number of characters in the text; unlike DrawTextW, this function is given the
    // length here and not -1.
    ASSERT_TRUE(GetTextExtentPoint32W(canvas.dc(), W(u"Measure me"), 10, &size));
    EXPECT_EQ(size.cy, n);
    EXPECT_EQ(5, rc.left);
    EXPECT_EQ(6, rc.top);
    EXPECT_EQ(5 + size.cx, rc.right);
    EXPECT_EQ(6 + size.cy, rc.bottom);
  }
}

TEST(DrawText, ClipsToTheRectangleUnlessNoClip) {
  Canvas canvas(200, 60, 32);
  prepare(canvas);
  SelectedFont font(canvas.dc(), log_font("DejaVu Sans", -24));
  // At 30 x 10 the rectangle is smaller than the text in both directions, so each edge has
  // something to cut.
  RECT rc = {30, 20, 60, 30};
  DrawTextW(canvas.dc(), W(u"Clipped text"), -1, &rc, DT_LEFT);
  texttest::Ink ink = ink_of(canvas, white(32));
  ASSERT_GT(ink.nCount, 0);
  EXPECT_GE(ink.box.left, 30);
  EXPECT_GE(ink.box.top, 20);
  EXPECT_LE(ink.box.right, 60);
  EXPECT_LE(ink.box.bottom, 30);
  prepare(canvas);
  // Same text and rectangle, now expected to run past the right and bottom edges that held it
  // before.
  DrawTextW(canvas.dc(), W(u"Clipped text"), -1, &rc, DT_LEFT | DT_NOCLIP);
  ink = ink_of(canvas, white(32));
  EXPECT_GT(ink.box.right, 60);
  EXPECT_GT(ink.box.bottom, 30);
}

// Runs 7 rectangles through 5 formats at 2 depths. Nothing is compared afterwards: the test passes
// when every call comes back.
TEST(DrawText, StaysInsideTheSurfaceWhereverTheRectangleLies) {
  // The rectangles include ones partly off the surface, one with its edges reversed, and ones at
  // the limits of int. From INT_MIN to INT_MAX the width does not fit in an int, so plain
  // subtraction would overflow.
  const RECT rects[] = {{-50, -10, 40, 20},          {180, 50, 400, 300},
                        {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {-65535, -65535, 65535, 65535},
                        {100, 100, -100, -100},     {INT_MAX - 5, 0, INT_MAX, 10},
                        {0, INT_MIN, 10, INT_MIN + 3}};
  const UINT formats[] = {DT_LEFT, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                          DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, DT_WORDBREAK | DT_NOCLIP,
                          DT_END_ELLIPSIS | DT_SINGLELINE | DT_NOCLIP};
  for (int nBits : {16, 32})
    for (const RECT& r : rects)
      for (UINT f : formats) {
        Canvas canvas(200, 60, nBits);
        prepare(canvas);
        SelectedFont font(canvas.dc(), log_font("DejaVu Sans", -16));
        // DrawTextW takes a pointer to a writable rectangle, so each call works on a copy of the
        // constant one.
        RECT rc = r;
        DrawTextW(canvas.dc(), W(u"Edges and corners\nline two"), -1, &rc, f);
      }
}

TEST(DrawText, EndEllipsisFitsTheWidth) {
  Canvas a(300, 40, 32), b(300, 40, 32);
  prepare(a);
  prepare(b);
  SelectedFont fa(a.dc(), log_font("DejaVu Sans", -16));
  SelectedFont fb(b.dc(), log_font("DejaVu Sans", -16));
  const char16_t* pLong = u"A rather long line of text";
  RECT rc = {0, 0, 120, 40};
  // Measuring rewrites its rectangle, so it gets a copy and rc keeps the full width for the
  // drawing.
  RECT calc = rc;
  DrawTextW(a.dc(), W(pLong), -1, &calc, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
  EXPECT_LE(calc.right, 120);
  // Without clipping, ink that ends by 120 shows that the text itself was shortened and not merely
  // cut off.
  DrawTextW(a.dc(), W(pLong), -1, &rc, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
  const texttest::Ink ink = ink_of(a, white(32));
  EXPECT_LE(ink.box.right, 120);
  // The lower bound catches a text shortened far more than the width requires.
  EXPECT_GT(ink.box.right, 90);
  // It is the head of the text followed by three dots.
  bool bMatched = false;
  std::u16string head = pLong;
  // Finds the kept part by trial. Each pass drops one character, draws the rest with three dots on
  // the other canvas and compares pixels. The text has 26 characters, so the loop ends after 26
  // passes at the latest, the last one drawing the dots alone.
  while (!head.empty() && !bMatched) {
    head.pop_back();
    prepare(b);
    RECT r2 = {0, 0, 300, 40};
    DrawTextW(b.dc(), W((head + u"...").c_str()), -1, &r2, DT_SINGLELINE | DT_NOCLIP);
    bMatched = pixels_of(a) == pixels_of(b);
  }
  EXPECT_TRUE(bMatched);
  // Text that fits is left alone.
  prepare(a);
  prepare(b);
  RECT wide = {0, 0, 300, 40};
  DrawTextW(a.dc(), W(u"Short"), -1, &wide, DT_SINGLELINE | DT_END_ELLIPSIS);
  DrawTextW(b.dc(), W(u"Short"), -1, &wide, DT_SINGLELINE);
  EXPECT_EQ(pixels_of(a), pixels_of(b));
}

TEST(DrawText, PrefixUnderlinesTheNextCharacter) {
  Canvas a(200, 40, 32), b(200, 40, 32);
  SelectedFont fa(a.dc(), log_font("DejaVu Sans", -16));
  SelectedFont fb(b.dc(), log_font("DejaVu Sans", -16));
  // Prepares the canvas before every drawing, so the same two canvases serve all three
  // comparisons.
  auto draw = [](const Canvas& c, const char16_t* p, UINT f) {
    prepare(c);
    RECT rc = {0, 0, 200, 40};
    DrawTextW(c.dc(), W(p), -1, &rc, f | DT_SINGLELINE);
  };
  // A doubled '&' draws a single one, the same as a plain '&' with prefixes turned off.
  draw(a, u"&&", 0);
  draw(b, u"&", DT_NOPREFIX);
  EXPECT_EQ(pixels_of(a), pixels_of(b));
  draw(a, u"&File", 0);
  draw(b, u"File", 0);
  // The letters are the same, so any extra ink is the underline beneath the F.
  EXPECT_GT(ink_of(a, white(32)).nCount, ink_of(b, white(32)).nCount);
  draw(a, u"&File", DT_NOPREFIX);
  // With DT_NOPREFIX the '&' is drawn as a character and pushes the word to the right. Canvas b
  // still holds the plain "File" from above.
  EXPECT_GT(ink_of(a, white(32)).box.right, ink_of(b, white(32)).box.right);
}

TEST(DrawText, ReadsCountUnitsButNeverPastATerminator) {
  Canvas a(200, 40, 32), b(200, 40, 32);
  SelectedFont fa(a.dc(), log_font("DejaVu Sans", -16));
  SelectedFont fb(b.dc(), log_font("DejaVu Sans", -16));
  // Nine units plus the closing terminator, with a zero after "Hi". A count of 9 covers "hidden",
  // yet only "Hi" may appear.
  const char16_t buffer[] = u"Hi\0hidden";
  struct Case {
    const char16_t* pText;
    int nCount;
    const char16_t* pExpected;
  } cases[] = {{u"Hello", 3, u"Hel"}, {u"Hello", -1, u"Hello"}, {buffer, 9, u"Hi"},
               {u"Hi", 1000000, u"Hi"}, {u"Hello", 0, u""}};
  for (const Case& c : cases) {
    prepare(a);
    prepare(b);
    RECT ra = {0, 0, 200, 40}, rb = ra;
    DrawTextW(a.dc(), W(c.pText), c.nCount, &ra, DT_SINGLELINE);
    DrawTextW(b.dc(), W(c.pExpected), -1, &rb, DT_SINGLELINE);
    EXPECT_EQ(pixels_of(a), pixels_of(b)) << c.nCount;
  }
}

TEST(DrawText, RefusesBadArgumentsWithZero) {
  Canvas canvas(50, 30, 32);
  prepare(canvas);
  RECT rc = {0, 0, 50, 30};
  EXPECT_EQ(0, DrawTextW(NULL, W(u"x"), -1, &rc, 0));
  // A bitmap handle and an arbitrary number are refused like a null context.
  EXPECT_EQ(0, DrawTextW((HDC)canvas.bitmap(), W(u"x"), -1, &rc, 0));
  EXPECT_EQ(0, DrawTextW((HDC)(uintptr_t)0x123456789A, W(u"x"), -1, &rc, 0));
  EXPECT_EQ(0, DrawTextW(canvas.dc(), NULL, -1, &rc, 0));
  EXPECT_EQ(0, DrawTextW(canvas.dc(), NULL, 5, &rc, 0));
  EXPECT_EQ(0, DrawTextW(canvas.dc(), W(u"x"), -1, NULL, 0));
  // -1 is the marker for terminated text; another negative count is an error.
  EXPECT_EQ(0, DrawTextW(canvas.dc(), W(u"x"), -2, &rc, 0));
  EXPECT_EQ(0, DrawTextW(canvas.dc(), W(u""), -1, &rc, 0));
  RECT calc = {3, 4, 50, 30};
  // Empty text collapses the rectangle onto its top left corner: right becomes 3 and bottom 4.
  EXPECT_EQ(0, DrawTextW(canvas.dc(), W(u""), -1, &calc, DT_CALCRECT));
  EXPECT_EQ(3, calc.right);
  EXPECT_EQ(4, calc.bottom);
  // Covers all the calls above at once: none of them may have left a mark on the canvas.
  EXPECT_EQ(0, ink_of(canvas, white(32)).nCount);
  // An empty rectangle clips everything but the height is still reported.
  RECT empty = {10, 10, 10, 10};
  EXPECT_EQ(line_height(canvas.dc()), DrawTextW(canvas.dc(), W(u"x"), -1, &empty, 0));
  EXPECT_EQ(0, ink_of(canvas, white(32)).nCount);
  EXPECT_EQ(0, GetTextExtentPoint32W(NULL, W(u"x"), 1, NULL));
  SIZE size;
  EXPECT_FALSE(GetTextExtentPoint32W(canvas.dc(), NULL, 1, &size));
  EXPECT_FALSE(GetTextExtentPoint32W(canvas.dc(), W(u"x"), -1, &size));
  EXPECT_FALSE(GetTextMetricsW(canvas.dc(), NULL));
  EXPECT_FALSE(GetTextMetricsW(NULL, NULL));
}

TEST(DrawText, BottomReturnsTheOffsetOfTheTextBottom) {
  Canvas canvas(100, 100, 32);
  SelectedFont font(canvas.dc(), log_font("DejaVu Sans", -16));
  const int nHeight = line_height(canvas.dc());
  RECT rc = {0, 20, 100, 90};
  // 90 - 20 = 70: with bottom alignment the text's bottom is the rectangle's bottom, whatever the
  // line height.
  EXPECT_EQ(70, DrawTextW(canvas.dc(), W(u"x"), -1, &rc, DT_SINGLELINE | DT_BOTTOM));
  RECT low = {0, 20, 100, 25};  // lower than a line: the text starts above the top
  EXPECT_EQ(5, DrawTextW(canvas.dc(), W(u"x"), -1, &low, DT_SINGLELINE | DT_BOTTOM));
  EXPECT_EQ((5 - nHeight) / 2 + nHeight,
            DrawTextW(canvas.dc(), W(u"x"), -1, &low, DT_SINGLELINE | DT_VCENTER));
}

}  // namespace
