// The DrawTextW formats beyond alignment and wrapping: tabs and tab stops, the
// word and path ellipses, DT_MODIFYSTRING, the prefix variants, right-to-left
// reading, and the cache of laid-out texts.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TextTestSupport.h"
#include "qhost/textctl.h"

namespace {

using gditest::Canvas;
using texttest::ink_of;
using texttest::log_font;
using texttest::pixels_of;
using texttest::prepare;
using texttest::SelectedFont;
using texttest::white;

using texttest::W;

// Lays out and draws text with one selected font, then judges the result by the whole pixel
// string, by the ink box, or by glyph positions from qhost::text_line_glyphs. Expected values are
// mostly another drawing or measurement with the same font, so few absolute pixel numbers appear.
// Inside Fixture the canvas is declared before the font, because the font is selected into the
// canvas's DC and has to be released first. draw() leaves its result on the canvas, which lets a
// test call ink_of() right afterwards. The cache tests read counters shared by the whole process,
// so they compare differences between snapshots.
struct Fixture {
  Canvas canvas{400, 60, 32};
  SelectedFont font{canvas.dc(), log_font("DejaVu Sans", -16)};
  int ave() {
    TEXTMETRICW tm = {};
    GetTextMetricsW(canvas.dc(), &tm);
    return tm.tmAveCharWidth;
  }
  // The length is counted in UTF-16 units, and the extent function neither expands tabs nor
  // interprets '&', so this is the width of the literal characters.
  int width(const char16_t* p) {
    SIZE s = {};
    GetTextExtentPoint32W(canvas.dc(), W(p), (int)std::char_traits<char16_t>::length(p), &s);
    return s.cx;
  }
  std::string draw(const char16_t* p, UINT uFormat, int nRight = 400) {
    prepare(canvas);
    RECT rc = {0, 0, nRight, 60};
    DrawTextW(canvas.dc(), W(p), -1, &rc, uFormat);
    return pixels_of(canvas);
  }
  // Where the glyph of the character at unit nUnit starts, in pixels.
  int x_of(const char16_t* p, UINT uFormat, uint32_t nUnit) {
    // The layout width of 400 matches the canvas. at(0) throws if no line comes back, so an empty
    // layout fails the test instead of reading out of bounds.
    const auto lines = qhost::text_line_glyphs(font.font(), W(p), -1, uFormat, 400);
    // x26 is in 1/64 pixel; adding 32 before the shift rounds to the nearest pixel: 95 gives 1 and
    // 96 gives 2. The result is -1 when no glyph carries that unit.
    for (const auto& g : lines.at(0))
      if (g.nSource == nUnit) return (g.x26 + 32) >> 6;
    return -1;
  }
};

TEST(Tabs, ExpandToStopsOfAverageCharacterWidths) {
  Fixture f;
  const int nAve = f.ave();
  // With DT_TABSTOP the count sits in bits 8 to 15 of the format, hence the shifts by 8. The last
  // case sets the flag with a count of zero and expects the default of 8.
  struct Case {
    UINT uFormat;
    int nStop;  // characters per stop; 0: the tab takes no room
  } cases[] = {{DT_SINGLELINE, 0},
               {DT_SINGLELINE | DT_EXPANDTABS, 8},
               {DT_SINGLELINE | DT_EXPANDTABS | DT_TABSTOP | (4 << 8), 4},
               {DT_SINGLELINE | DT_EXPANDTABS | DT_TABSTOP | (12 << 8), 12},
               {DT_SINGLELINE | DT_EXPANDTABS | DT_TABSTOP, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nStop);
    // Units 2 and 4 are 'b' and 'c', the characters right after the two tabs.
    const int x = f.x_of(u"a\tb\tc", c.uFormat, 2);
    const int x2 = f.x_of(u"a\tb\tc", c.uFormat, 4);
    if (c.nStop == 0) {
      EXPECT_EQ(f.width(u"a"), x);
      EXPECT_EQ(f.width(u"ab"), x2);
    } else {
      EXPECT_EQ(c.nStop * nAve, x);
      // A tab advances to the next stop rather than by a fixed distance from the letter before it.
      // With 4 characters per stop, 'b' starts at 4 * nAve and 'c' at 8 * nAve, whatever the width
      // of 'b'.
      EXPECT_EQ(2 * c.nStop * nAve, x2);
    }
  }
}

TEST(Tabs, TheStopCountTakesTheBitsOfTheFlagsItShares) {
  Fixture f;
  // 4 << 8 is DT_CALCRECT's bit: with DT_TABSTOP it is a count, and the text is drawn.
  f.draw(u"a\tb", DT_SINGLELINE | DT_EXPANDTABS | DT_TABSTOP | (4 << 8));
  // Had the bit been read as DT_CALCRECT, the call would only measure and leave no ink.
  EXPECT_GT(ink_of(f.canvas, white(32)).nCount, 0);
  // 8 << 8 is DT_NOPREFIX's: the '&' is still a prefix.
  EXPECT_EQ(f.draw(u"&a", DT_SINGLELINE | DT_TABSTOP | (8 << 8)), f.draw(u"&a", DT_SINGLELINE));
}

TEST(Ellipses, WordAndEndEllipsesCutTheWordThatDoesNotFit) {
  Fixture f;
  const char16_t* pText = u"A rather long line of text";
  std::u16string buffer(pText);
  const int nCount = (int)buffer.size();
  // DT_MODIFYSTRING may write up to four units beyond the text, so the buffer needs that room. The
  // '#' filler exposes a missing terminator, since it would then show up at the end of the string
  // read back.
  buffer.resize(buffer.size() + 4, u'#');
  RECT rc = {0, 0, 120, 60};
  // The count leaves the filler out of the text. DT_CALCRECT suppresses the drawing, yet the
  // string is still expected to be modified.
  DrawTextW(f.canvas.dc(), W(buffer.c_str()), nCount, &rc,
            DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING | DT_CALCRECT);
  const std::u16string shown(buffer.c_str());
  ASSERT_GT(shown.size(), 3u);
  EXPECT_EQ(u"...", shown.substr(shown.size() - 3));
  // Finding the part before the dots at position 0 proves it is an unchanged beginning of the
  // original.
  EXPECT_EQ(0u, std::u16string(pText).find(shown.substr(0, shown.size() - 3)));
  EXPECT_LE(f.width(shown.c_str()), 120);
  EXPECT_LE(rc.right, 120);
  // The shown text is what is drawn, with either ellipsis.
  const std::string expected = f.draw(shown.c_str(), DT_SINGLELINE);
  EXPECT_EQ(expected, f.draw(pText, DT_SINGLELINE | DT_END_ELLIPSIS, 120));
  EXPECT_EQ(expected, f.draw(pText, DT_SINGLELINE | DT_WORD_ELLIPSIS, 120));
  // DT_MODIFYSTRING acts with DT_END_ELLIPSIS and DT_PATH_ELLIPSIS only.
  std::u16string untouched(pText);
  untouched.resize(untouched.size() + 4, u'#');
  const std::u16string before = untouched;
  RECT rw = {0, 0, 120, 60};
  DrawTextW(f.canvas.dc(), W(untouched.c_str()), nCount, &rw,
            DT_SINGLELINE | DT_WORD_ELLIPSIS | DT_MODIFYSTRING);
  // The comparison covers the filler too, so a write behind the text would also be noticed.
  EXPECT_EQ(before, untouched);
}

TEST(Ellipses, AWrappedLineTooLongForOneWordIsCut) {
  Fixture f;
  const char16_t* pText = u"Supercalifragilistic is";
  RECT rc = {0, 0, 60, 0};
  const auto lines = qhost::text_line_glyphs(f.font.font(), W(pText), -1,
                                             DT_WORDBREAK | DT_WORD_ELLIPSIS, 60);
  // Checked before lines[1] is indexed below.
  ASSERT_EQ(2u, lines.size());
  DrawTextW(f.canvas.dc(), W(pText), -1, &rc, DT_WORDBREAK | DT_WORD_ELLIPSIS | DT_CALCRECT);
  // Without the ellipsis, DT_CALCRECT would widen the rectangle to hold the long word.
  EXPECT_LE(rc.right, 60);
  // The long word fills units 0 to 19 and the space is unit 20, which puts the 'i' of "is" at 21.
  EXPECT_EQ(21u, lines[1][0].nSource);  // "is" intact on the next line
}

TEST(Ellipses, PathEllipsisKeepsTheLastComponent) {
  Fixture f;
  struct Case {
    const char16_t* pText;
    int nWidth;
    const char16_t* pTail;  // the end the shown text keeps
  } cases[] = {{u"C:\\Program Files\\Vendor\\Product\\settings.txt", 150, u"...\\settings.txt"},
               {u"\\\\server\\share\\a very long folder\\b.txt", 120, u"...\\b.txt"},
               {u"no backslash here at all, so the end goes", 120, u"..."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nWidth);
    std::u16string buffer(c.pText);
    const int nCount = (int)buffer.size();
    buffer.resize(buffer.size() + 4, u'#');  // the room DT_MODIFYSTRING asks for
    RECT rc = {0, 0, c.nWidth, 60};
    DrawTextW(f.canvas.dc(), W(buffer.c_str()), nCount, &rc,
              DT_SINGLELINE | DT_PATH_ELLIPSIS | DT_MODIFYSTRING);
    const std::u16string shown(buffer.c_str());
    const std::u16string tail(c.pTail);
    // Strictly greater, so that the subtractions below cannot wrap and some of the path's
    // beginning is left before the dots.
    ASSERT_GT(shown.size(), tail.size());
    EXPECT_EQ(tail, shown.substr(shown.size() - tail.size()));
    const std::u16string head = shown.substr(0, shown.size() - tail.size());
    EXPECT_EQ(0u, std::u16string(c.pText).find(head));
    EXPECT_FALSE(head.empty());
    EXPECT_LE(f.width(shown.c_str()), c.nWidth);
  }
}

TEST(Ellipses, ModifyStringLeavesTextThatFitsOrHasNoEllipsis) {
  Fixture f;
  std::u16string buffer = u"Short";
  buffer.resize(buffer.size() + 4, u'#');
  const std::u16string before = buffer;
  RECT rc = {0, 0, 400, 60};
  // The count is 5 because -1 would run on into the '#' filler and make it part of the text.
  DrawTextW(f.canvas.dc(), W(buffer.c_str()), 5, &rc, DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING);
  EXPECT_EQ(before, buffer);
  std::u16string longer = u"A rather long line of text";
  const std::u16string original = longer;
  RECT narrow = {0, 0, 50, 60};
  // The text is too wide for 50 pixels, but with no ellipsis format there is nothing to write
  // back. The next call is the reverse: an ellipsis without DT_MODIFYSTRING.
  DrawTextW(f.canvas.dc(), W(longer.c_str()), -1, &narrow, DT_SINGLELINE | DT_MODIFYSTRING);
  EXPECT_EQ(original, longer);
  DrawTextW(f.canvas.dc(), W(longer.c_str()), -1, &narrow, DT_SINGLELINE | DT_END_ELLIPSIS);
  EXPECT_EQ(original, longer);
}

TEST(Prefixes, HidePrefixDropsTheMarkAndPrefixOnlyDrawsItAlone) {
  Fixture f;
  EXPECT_EQ(f.draw(u"&File", DT_SINGLELINE | DT_HIDEPREFIX), f.draw(u"File", DT_SINGLELINE));
  // A doubled '&' still collapses to one literal '&' when prefixes are hidden; DT_NOPREFIX
  // produces the same picture from a single one.
  EXPECT_EQ(f.draw(u"&&a", DT_SINGLELINE | DT_HIDEPREFIX), f.draw(u"&a", DT_SINGLELINE | DT_NOPREFIX));
  // The underline of 'i' alone: from its origin to the next glyph's.
  f.draw(u"F&ile", DT_SINGLELINE | DT_PREFIXONLY);
  const texttest::Ink bar = ink_of(f.canvas, white(32));
  ASSERT_GT(bar.nCount, 0);
  // The prefixed letter is looked up by the unit of its mark: '&' is unit 1, and 'l', where the
  // bar ends, is unit 3.
  EXPECT_EQ(f.x_of(u"F&ile", DT_SINGLELINE, 1), bar.box.left);
  EXPECT_EQ(f.x_of(u"F&ile", DT_SINGLELINE, 3), bar.box.right);
  // Ink equal to the area of its box means a solid rectangle, with no part of a letter in it.
  EXPECT_EQ(bar.nCount, (bar.box.right - bar.box.left) * (bar.box.bottom - bar.box.top));
  EXPECT_LE(bar.box.bottom - bar.box.top, 2);
  // Nothing to underline, nothing drawn.
  f.draw(u"File", DT_SINGLELINE | DT_PREFIXONLY);
  EXPECT_EQ(0, ink_of(f.canvas, white(32)).nCount);
}

TEST(RightToLeft, ReadingOrderChangesTheOrderNotTheAlignment) {
  Fixture f;
  const char16_t* pText = u"abc \u05D0\u05D1\u05D2";
  // Left to right: "abc" first; right to left: the Hebrew word first.
  EXPECT_EQ(0, f.x_of(pText, DT_SINGLELINE, 0));
  EXPECT_GT(f.x_of(pText, DT_SINGLELINE | DT_RTLREADING, 0), 0);
  // Unit 6 is the last Hebrew letter, which stands leftmost in its word.
  EXPECT_EQ(0, f.x_of(pText, DT_SINGLELINE | DT_RTLREADING, 6));
  // DT_LEFT and DT_RIGHT keep their sides, as on a context that is not mirrored.
  for (UINT uAlign : {(UINT)DT_LEFT, (UINT)DT_RIGHT}) {
    f.draw(pText, DT_SINGLELINE | DT_RTLREADING | uAlign);
    const texttest::Ink ink = ink_of(f.canvas, white(32));
    // Four pixels of tolerance at either edge allow for the glyphs' side bearings.
    if (uAlign == DT_LEFT)
      EXPECT_LT(ink.box.left, 4);
    else
      EXPECT_GT(ink.box.right, 396);
  }
}

TEST(TextRunCache, RedrawingShapesNothing) {
  Fixture f;
  const char16_t* pText = u"\u0645\u0631\u062D\u0628\u0627 cached AVA";
  const std::string first = f.draw(pText, DT_SINGLELINE);
  // Taken after the first drawing, so that its misses are not charged to the redraw.
  const qhost::text_run_cache_stats a = qhost::get_text_run_cache_stats();
  EXPECT_EQ(first, f.draw(pText, DT_SINGLELINE));
  const qhost::text_run_cache_stats b = qhost::get_text_run_cache_stats();
  EXPECT_EQ(a.nMisses, b.nMisses);
  EXPECT_GT(b.nHits, a.nHits);
  // Another format, or another width where the width matters, is laid out anew.
  f.draw(pText, DT_SINGLELINE | DT_RTLREADING);
  EXPECT_EQ(b.nMisses + 1, qhost::get_text_run_cache_stats().nMisses);
  f.draw(pText, DT_WORDBREAK, 100);
  f.draw(pText, DT_WORDBREAK, 101);
  // Two wrapping widths add two misses to the one from DT_RTLREADING, three in all since snapshot
  // b.
  EXPECT_EQ(b.nMisses + 3, qhost::get_text_run_cache_stats().nMisses);
  f.draw(pText, DT_SINGLELINE, 101);  // the width does not matter here
  EXPECT_EQ(b.nMisses + 3, qhost::get_text_run_cache_stats().nMisses);
  // A flushed glyph cache draws the cached layout the same.
  qhost::flush_glyph_cache();
  EXPECT_EQ(first, f.draw(pText, DT_SINGLELINE));
}

}  // namespace

namespace {

TEST(TextRunCache, LinesClippedAwayAreRedrawnRightAfterAFlush) {
  Canvas a(200, 80, 32), b(200, 80, 32);
  SelectedFont fa(a.dc(), log_font("DejaVu Sans", -16));
  SelectedFont fb(b.dc(), log_font("DejaVu Sans", -16));
  const char16_t* pText = u"first line\nsecond line\nthird line";
  prepare(a);
  RECT top = {0, 0, 200, 10};  // only the first line is drawn
  DrawTextW(a.dc(), W(pText), -1, &top, 0);
  qhost::flush_glyph_cache();
  DrawTextW(a.dc(), W(pText), -1, &top, 0);
  // The last drawing on this canvas reuses a layout whose second and third lines have been clipped
  // so far, across a flush. They must come out like those of a new layout.
  prepare(a);
  RECT all = {0, 0, 200, 80};
  DrawTextW(a.dc(), W(pText), -1, &all, 0);
  prepare(b);
  qhost::flush_glyph_cache();
  // The trailing space makes this a different text for the cache while adding no ink, so the
  // pixels can still be compared.
  DrawTextW(b.dc(), W(u"first line\nsecond line\nthird line "), -1, &all, 0);  // laid out anew
  EXPECT_EQ(pixels_of(b), pixels_of(a));
}

TEST(LongText, WrapsEveryCharacterAndLeavesShortTextsDrawing) {
  Canvas canvas(200, 60, 32);
  SelectedFont font(canvas.dc(), log_font("DejaVu Sans", -16));
  std::u16string text;
  // A line may break on both sides of an ideograph, so a width of one pixel puts the 20000
  // characters on separate lines.
  for (int i = 0; i < 20000; ++i) text += (i & 1) ? u"\u4E2D" : u"a";
  RECT calc = {0, 0, 1, 0};
  EXPECT_GT(DrawTextW(canvas.dc(), W(text.c_str()), -1, &calc, DT_WORDBREAK | DT_CALCRECT), 0);
  prepare(canvas);
  RECT rc = {0, 0, 200, 60};
  DrawTextW(canvas.dc(), W(u"Short"), -1, &rc, DT_SINGLELINE);
  EXPECT_GT(ink_of(canvas, white(32)).nCount, 50);
}

}  // namespace
