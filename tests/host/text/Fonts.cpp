// Logical fonts: the records, creation and GetObjectW, stock fonts,
// selection, deletion, heights, weights, slant, quality, lines and fallback.
#include <climits>
#include <cstddef>
#include <cstring>
#include <string>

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

// Stops at the terminator or at the end of the array, so a name that fills the buffer is not read
// past its end.
std::u16string face_of(const LOGFONTW& lf) {
  std::u16string s;
  for (int i = 0; i < LF_FACESIZE && lf.lfFaceName[i] != 0; ++i) s += lf.lfFaceName[i];
  return s;
}

// Ink of a text drawn black on white in a 32-bit canvas with the given font.
texttest::Ink ink_with(const LOGFONTW& lf, const char16_t* pText, std::string* pPixels = nullptr) {
  // Canvas, origin and format are fixed, so results for two fonts can be compared directly, both
  // in ink and in pixels.
  Canvas canvas(320, 80, 32);
  prepare(canvas);
  SelectedFont font(canvas.dc(), lf);
  RECT rc = {10, 10, 310, 70};
  DrawTextW(canvas.dc(), W(pText), -1, &rc, DT_SINGLELINE);
  // The pixels are copied out here because the canvas ends with the function.
  if (pPixels != nullptr) *pPixels = pixels_of(canvas);
  return ink_of(canvas, white(32));
}

TEST(FontRecords, HaveWin32Layouts) {
  // Five 4-byte fields put lfItalic at 20, eight single bytes follow up to 28, and 32 two-byte
  // characters end the record at 92. A LONG of 8 bytes would break this.
  EXPECT_EQ(92u, sizeof(LOGFONTW));
  EXPECT_EQ(16u, offsetof(LOGFONTW, lfWeight));
  EXPECT_EQ(20u, offsetof(LOGFONTW, lfItalic));
  EXPECT_EQ(26u, offsetof(LOGFONTW, lfQuality));
  EXPECT_EQ(28u, offsetof(LOGFONTW, lfFaceName));
  // Eleven 4-byte fields put tmFirstChar at 44, and four 2-byte characters put tmItalic at 52. The
  // five bytes from there end at 57 and are padded to 60.
  EXPECT_EQ(60u, sizeof(TEXTMETRICW));
  EXPECT_EQ(44u, offsetof(TEXTMETRICW, tmFirstChar));
  EXPECT_EQ(52u, offsetof(TEXTMETRICW, tmItalic));
}

TEST(CreateFont, KeepsTheLogicalFontForGetObject) {
  LOGFONTW lf = log_font("DejaVu Serif", 23, FW_BOLD, true);
  // The numeric fields get small values that differ from one another, so a field that is dropped
  // or swapped shows in the byte comparison below.
  lf.lfWidth = 9;
  lf.lfEscapement = 1;
  lf.lfOrientation = 2;
  lf.lfUnderline = 1;
  lf.lfStrikeOut = 1;
  lf.lfOutPrecision = 3;
  lf.lfClipPrecision = 4;
  lf.lfQuality = NONANTIALIASED_QUALITY;
  lf.lfPitchAndFamily = FF_ROMAN | VARIABLE_PITCH;
  HFONT h = CreateFontIndirectW(&lf);
  ASSERT_NE(nullptr, h);
  // Size 0 with no buffer asks how many bytes are needed.
  EXPECT_EQ((int)sizeof(LOGFONTW), GetObjectW(h, 0, NULL));
  LOGFONTW out;
  // Filled with a pattern first, so a byte that GetObjectW fails to write does not match by
  // chance.
  std::memset(&out, 0x5A, sizeof(out));
  EXPECT_EQ((int)sizeof(LOGFONTW), GetObjectW(h, sizeof(out), &out));
  EXPECT_EQ(0, std::memcmp(&lf, &out, sizeof(lf)));
  // A buffer one byte short gets 0, not a partial record.
  EXPECT_EQ(0, GetObjectW(h, sizeof(out) - 1, &out));
  EXPECT_TRUE(DeleteObject(h));
  // Gone: the handle is refused from now on.
  EXPECT_EQ(0, GetObjectW(h, sizeof(out), &out));
  EXPECT_FALSE(DeleteObject(h));
  EXPECT_EQ(nullptr, CreateFontIndirectW(NULL));
}

TEST(CreateFont, TerminatesAFaceNameThatFillsItsBuffer) {
  LOGFONTW lf = log_font("", -16);
  // All 32 characters are set, which leaves no room for a terminator. The stored font keeps 31 of
  // them and a zero.
  for (int i = 0; i < LF_FACESIZE; ++i) lf.lfFaceName[i] = u'Q';
  HFONT h = CreateFontIndirectW(&lf);
  ASSERT_NE(nullptr, h);
  LOGFONTW out = {};
  GetObjectW(h, sizeof(out), &out);
  EXPECT_EQ(std::u16string(31, u'Q'), face_of(out));
  EXPECT_EQ(0, out.lfFaceName[31]);
  EXPECT_EQ("DejaVu Sans", qhost::font_face_family(h, 'A'));  // falls back, draws
  DeleteObject(h);
}

TEST(StockFonts, HaveTheDocumentedLogicalFonts) {
  struct Case {
    int nIndex;
    LONG nHeight;
  } cases[] = {{SYSTEM_FONT, -16}, {DEFAULT_GUI_FONT, -14}};
  for (const Case& c : cases) {
    HGDIOBJ h = GetStockObject(c.nIndex);
    ASSERT_NE(nullptr, h);
    // Repeated calls return the same handle, so callers can compare stock handles.
    EXPECT_EQ(h, GetStockObject(c.nIndex));
    LOGFONTW lf = {};
    ASSERT_EQ((int)sizeof(LOGFONTW), GetObjectW(h, sizeof(lf), &lf));
    EXPECT_EQ(u"DejaVu Sans", face_of(lf));
    EXPECT_EQ(c.nHeight, lf.lfHeight);
    EXPECT_EQ(0, lf.lfWidth);
    EXPECT_EQ(FW_NORMAL, lf.lfWeight);
    EXPECT_EQ(0, lf.lfItalic);
    EXPECT_EQ(0, lf.lfUnderline);
    EXPECT_EQ(0, lf.lfStrikeOut);
    EXPECT_EQ(DEFAULT_CHARSET, lf.lfCharSet);
    EXPECT_EQ(DEFAULT_QUALITY, lf.lfQuality);
    EXPECT_EQ(VARIABLE_PITCH | FF_SWISS, lf.lfPitchAndFamily);
    // Deleting a stock object does nothing.
    EXPECT_TRUE(DeleteObject(h));
    // The record is still readable after DeleteObject reported success, unlike that of an ordinary
    // font.
    EXPECT_EQ((int)sizeof(LOGFONTW), GetObjectW(h, sizeof(lf), &lf));
  }
}

TEST(StockFonts, TheSystemFontIsWhatANewContextDrawsWith) {
  Canvas a(200, 40, 32), b(200, 40, 32);
  prepare(a);
  prepare(b);
  const LOGFONTW serif = log_font("DejaVu Serif", -20);
  HFONT hFont = CreateFontIndirectW(&serif);
  // SelectObject returns the font it replaces, which shows what the new context started with. The
  // next line puts the stock font back and leaves hFont free to be deleted at the end.
  EXPECT_EQ(GetStockObject(SYSTEM_FONT), SelectObject(a.dc(), hFont));
  EXPECT_EQ(hFont, SelectObject(a.dc(), GetStockObject(SYSTEM_FONT)));
  // A font made from the stock font's LOGFONTW draws the same pixels.
  LOGFONTW lf = {};
  GetObjectW(GetStockObject(SYSTEM_FONT), sizeof(lf), &lf);
  // Gives the second canvas an ordinary font built from the stock record, so equal pixels mean the
  // record describes the stock font fully.
  SelectedFont copy(b.dc(), lf);
  RECT rc = {0, 0, 200, 40};
  DrawTextW(a.dc(), W(u"System font"), -1, &rc, DT_SINGLELINE);
  DrawTextW(b.dc(), W(u"System font"), -1, &rc, DT_SINGLELINE);
  EXPECT_GT(ink_of(a, white(32)).nCount, 0);
  EXPECT_EQ(pixels_of(a), pixels_of(b));
  EXPECT_TRUE(DeleteObject(hFont));
}

TEST(SelectFont, ASelectedFontIsNotDeletedUnderTheContext) {
  Canvas canvas(50, 30, 32);
  const LOGFONTW sans = log_font("DejaVu Sans", -12);
  HFONT hFont = CreateFontIndirectW(&sans);
  HGDIOBJ hOld = SelectObject(canvas.dc(), hFont);
  // While the font is selected the deletion fails and the handle stays valid: the next call still
  // returns it as the previous selection, and after that the deletion succeeds.
  EXPECT_FALSE(DeleteObject(hFont));
  EXPECT_EQ(hFont, SelectObject(canvas.dc(), hOld));
  EXPECT_TRUE(DeleteObject(hFont));
}

TEST(FontHeights, FollowWin32Signs) {
  Canvas canvas(50, 30, 32);
  struct Case {
    LONG nHeight;
    int nEm;    // expected em when negative, 0 when not checked
    int nCell;  // expected cell when positive, 0 when not checked
  } cases[] = {{-16, 16, 0}, {-11, 11, 0}, {-40, 40, 0}, {20, 0, 20}, {13, 0, 13}, {57, 0, 57}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nHeight);
    SelectedFont font(canvas.dc(), log_font("DejaVu Sans", c.nHeight));
    TEXTMETRICW tm = {};
    ASSERT_TRUE(GetTextMetricsW(canvas.dc(), &tm));
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    if (c.nEm) {
      // The em is not a field of its own: it is the cell height less the internal leading.
      EXPECT_EQ(c.nEm, tm.tmHeight - tm.tmInternalLeading);
    }
    if (c.nCell) {
      EXPECT_EQ(c.nCell, tm.tmHeight);
    }
    EXPECT_GT(tm.tmAveCharWidth, 0);
    EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
    SIZE size = {};
    ASSERT_TRUE(GetTextExtentPoint32W(canvas.dc(), W(u"x"), 1, &size));
    EXPECT_EQ(tm.tmHeight, size.cy);
  }
  // Height 0 is the default em of 16 pixels.
  TEXTMETRICW tm0 = {}, tm16 = {};
  {
    // The inner blocks end one font's selection before the next begins. The whole metrics record
    // is then compared, not just the height.
    SelectedFont font(canvas.dc(), log_font("DejaVu Sans", 0));
    GetTextMetricsW(canvas.dc(), &tm0);
  }
  {
    SelectedFont font(canvas.dc(), log_font("DejaVu Sans", -16));
    GetTextMetricsW(canvas.dc(), &tm16);
  }
  EXPECT_EQ(0, std::memcmp(&tm0, &tm16, sizeof(tm0)));
}

TEST(FontHeights, ExtremeValuesAreClampedNotFollowed) {
  // INT_MIN has no positive counterpart in an int, so an implementation that simply negates the
  // height would overflow. The same values go into lfWidth below.
  for (LONG n : {INT_MIN, INT_MAX, -100000, 100000, -1, 1}) {
    Canvas canvas(60, 30, 16);
    prepare(canvas);
    LOGFONTW lf = log_font("DejaVu Sans", n);
    lf.lfWidth = n;
    SelectedFont font(canvas.dc(), lf);
    TEXTMETRICW tm = {};
    ASSERT_TRUE(GetTextMetricsW(canvas.dc(), &tm));
    EXPECT_GT(tm.tmHeight, 0);
    // 4096 is the highest cell accepted, however large the request.
    EXPECT_LE(tm.tmHeight, 4096);
    RECT rc = {0, 0, 60, 30};
    // Drawing has no expectation of its own; it makes sure that glyphs can be rendered at the
    // clamped size.
    DrawTextW(canvas.dc(), W(u"Wg"), -1, &rc, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  }
}

TEST(FontWeights, BoldInksMoreWithABoldFaceAndWhenSynthesised) {
  // DejaVu Sans has a bold face; WenQuanYi Micro Hei has none and is emboldened.
  for (const char* pFace : {"DejaVu Sans", "WenQuanYi Micro Hei"}) {
    SCOPED_TRACE(pFace);
    const texttest::Ink regular = ink_with(log_font(pFace, -16, FW_NORMAL), u"Heavy text");
    const texttest::Ink semibold = ink_with(log_font(pFace, -16, FW_SEMIBOLD), u"Heavy text");
    const texttest::Ink bold = ink_with(log_font(pFace, -16, FW_BOLD), u"Heavy text");
    const texttest::Ink medium = ink_with(log_font(pFace, -16, FW_MEDIUM), u"Heavy text");
    // Asks for over a tenth more ink, in integers: with 500 regular pixels, bold needs at least
    // 551.
    EXPECT_GT(bold.nCount, regular.nCount * 11 / 10);
    EXPECT_GT(semibold.nCount, regular.nCount * 11 / 10);
    // Medium (500) stays lighter than bold, while semibold (600) already has to show the heavier
    // ink.
    EXPECT_LT(medium.nCount, bold.nCount);
  }
}

TEST(FontSlant, ItalicLeansWithAnItalicFaceAndWhenSheared) {
  for (const char* pFace : {"DejaVu Sans", "WenQuanYi Micro Hei"}) {
    SCOPED_TRACE(pFace);
    std::string upright, slanted;
    const texttest::Ink a = ink_with(log_font(pFace, -24), u"IIII", &upright);
    const texttest::Ink b = ink_with(log_font(pFace, -24, FW_NORMAL, true), u"IIII", &slanted);
    EXPECT_NE(upright, slanted);
    // Vertical stems that lean cover more columns.
    EXPECT_GT(b.box.right - b.box.left, a.box.right - a.box.left);
  }
}

TEST(FontQuality, NonAntialiasedRendersOnlyFullPixels) {
  for (int nBits : {16, 32}) {
    // The default quality is the control: it must show partial pixels, which proves that the count
    // would notice them in the other case.
    for (BYTE nQuality : {(BYTE)NONANTIALIASED_QUALITY, (BYTE)DEFAULT_QUALITY}) {
      Canvas canvas(200, 40, nBits);
      prepare(canvas);
      LOGFONTW lf = log_font("DejaVu Sans", -16);
      lf.lfQuality = nQuality;
      SelectedFont font(canvas.dc(), lf);
      RECT rc = {0, 0, 200, 40};
      DrawTextW(canvas.dc(), W(u"Rounded glyphs"), -1, &rc, DT_SINGLELINE);
      int nPartial = 0, nFull = 0;
      for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x) {
          const uint32_t v = canvas.at(x, y);
          // Text is black, so 0 is a fully covered pixel, white is paper, and anything between is
          // antialiasing.
          if (v == 0) ++nFull;
          else if (v != white(nBits)) ++nPartial;
        }
      EXPECT_GT(nFull, 20);
      if (nQuality == NONANTIALIASED_QUALITY) {
        EXPECT_EQ(0, nPartial);
      } else {
        EXPECT_GT(nPartial, 20);
      }
    }
  }
}

// The rows in which ink spans nearly the text's whole width.
int full_rows(const Canvas& c, const RECT& box) {
  int n = 0;
  for (int y = box.top; y < box.bottom; ++y) {
    int nInk = 0;
    for (int x = box.left; x < box.right; ++x) nInk += c.at(x, y) != white(32);
    // A row counts from 95 percent of the width: in a box 60 wide it needs 57 inked pixels. The
    // small slack allows for soft ends. Paper is taken as white(32), so the canvas must have 32
    // bits.
    n += nInk >= (box.right - box.left) * 95 / 100;
  }
  return n;
}

TEST(FontLines, UnderlineAndStrikeOutDrawAcrossTheText) {
  struct Case {
    bool bUnderline, bStrike;
  } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  int nBaseline = 0;
  for (const Case& c : cases) {
    Canvas canvas(200, 40, 32);
    prepare(canvas);
    LOGFONTW lf = log_font("DejaVu Sans", -16);
    lf.lfUnderline = c.bUnderline;
    lf.lfStrikeOut = c.bStrike;
    SelectedFont font(canvas.dc(), lf);
    TEXTMETRICW tm = {};
    GetTextMetricsW(canvas.dc(), &tm);
    // The text starts at y = 5, so the baseline lies at 5 plus the ascent.
    nBaseline = 5 + tm.tmAscent;
    RECT rc = {10, 5, 190, 35};
    // The letter o has no descender and no long horizontal stroke, and the space leaves a gap.
    // Thus only a drawn line can fill a row, and a row below the baseline can only be the
    // underline.
    DrawTextW(canvas.dc(), W(u"ooo ooo"), -1, &rc, DT_SINGLELINE);
    const texttest::Ink ink = ink_of(canvas, white(32));
    RECT below = {ink.box.left, nBaseline, ink.box.right, 5 + tm.tmHeight};
    RECT middle = {ink.box.left, 5, ink.box.right, nBaseline};
    // Checked in both directions: the line must appear when asked for and be absent otherwise,
    // also when only the other one is set.
    EXPECT_EQ(c.bUnderline, full_rows(canvas, below) > 0);
    EXPECT_EQ(c.bStrike, full_rows(canvas, middle) > 0);
  }
}

TEST(FontFallback, AMissingFaceFallsBackToItsFamily) {
  struct Case {
    BYTE nPitchAndFamily;
    const char* pExpected;
  } cases[] = {{VARIABLE_PITCH | FF_SWISS, "DejaVu Sans"},
               {DEFAULT_PITCH | FF_DONTCARE, "DejaVu Sans"},
               {VARIABLE_PITCH | FF_ROMAN, "DejaVu Serif"},
               {FIXED_PITCH | FF_MODERN, "DejaVu Sans Mono"}};
  for (const Case& c : cases) {
    LOGFONTW lf = log_font("No Such Face Anywhere", -16);
    lf.lfPitchAndFamily = c.nPitchAndFamily;
    HFONT h = CreateFontIndirectW(&lf);
    // With no such face installed, the family bits decide: roman gives the serif face, modern with
    // fixed pitch the monospaced one, and don't care the sans one.
    EXPECT_EQ(c.pExpected, qhost::font_face_family(h, 'A'));
    DeleteObject(h);
    // Finding a family name is not enough; the fallback must also put ink on a canvas.
    EXPECT_GT(ink_with(lf, u"Fallback").nCount, 50);
  }
  // A null font gives an empty name.
  EXPECT_EQ("", qhost::font_face_family(NULL, 'A'));
}

TEST(FontWidth, AWiderAverageWidthWidensTheText) {
  Canvas canvas(50, 30, 32);
  // The second record is copied before lfWidth is set, so the two differ in that field alone.
  LOGFONTW narrow = log_font("DejaVu Sans", -16), wide = narrow;
  narrow.lfWidth = 5;
  wide.lfWidth = 14;
  SIZE a = {}, b = {}, c = {};
  {
    SelectedFont f(canvas.dc(), narrow);
    GetTextExtentPoint32W(canvas.dc(), W(u"Width"), 5, &a);
  }
  {
    // The font with its width left as log_font makes it is the reference, and has to fall strictly
    // between the two.
    SelectedFont f(canvas.dc(), log_font("DejaVu Sans", -16));
    GetTextExtentPoint32W(canvas.dc(), W(u"Width"), 5, &b);
  }
  {
    SelectedFont f(canvas.dc(), wide);
    GetTextExtentPoint32W(canvas.dc(), W(u"Width"), 5, &c);
  }
  EXPECT_LT(a.cx, b.cx);
  EXPECT_LT(b.cx, c.cx);
  // lfWidth stretches the text sideways only; the height stays that of -16.
  EXPECT_EQ(a.cy, c.cy);
}

}  // namespace
