// Text colours and background modes: exact colour at full coverage, the blend
// formula in both formats, transparent and opaque backgrounds, the DC state.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TextTestSupport.h"

namespace {

using gditest::Canvas;
using gditest::raw;
using texttest::ink_of;
using texttest::log_font;
using texttest::pixels_of;
using texttest::prepare;
using texttest::SelectedFont;
using texttest::white;

using texttest::W;

// The letters have partly covered edge pixels and the full block has solid ones, so one sample
// exercises the whole range of the blend.
const char16_t kSample[] = u"Agile \u2588 wax";
const RECT kRect = {6, 4, 250, 44};

// The coverage of every pixel of kSample: black on white at 32 bits gives
// 255 - a in each channel.
std::vector<uint8_t> coverage() {
  // Canvas size, font and rectangle are the same as in the tests that use the result, so entry y *
  // 256 + x belongs to pixel (x, y) there. Change one and the others must follow.
  Canvas c(256, 48, 32);
  prepare(c);
  SelectedFont font(c.dc(), log_font("DejaVu Sans", -20));
  RECT rc = kRect;
  DrawTextW(c.dc(), W(kSample), -1, &rc, DT_SINGLELINE);
  std::vector<uint8_t> a;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 256; ++x) {
      // Only the three colour channels count; the top byte is dropped.
      const uint32_t v = c.at(x, y) & 0xFFFFFF;
      // Black on white must stay grey, which is what lets a single channel stand for the coverage.
      EXPECT_EQ(v & 0xFF, (v >> 16) & 0xFF);
      // White paper (255) becomes 0, solid ink (0) becomes 255, and a channel of 55 becomes 200.
      a.push_back((uint8_t)(255 - (v & 0xFF)));
    }
  return a;
}

// Adding 127 before the division rounds to the nearest value. With t = 200, d = 17, a = 128 the
// sum is 27759, and (27759 + 127) / 255 gives 109, where plain division would give 108. At a = 255
// the result is t itself, at a = 0 it is d.
uint32_t mix(uint32_t t, uint32_t d, uint32_t a) { return (t * a + d * (255 - a) + 127) / 255; }

// The formula per channel in the target's own format.
uint32_t expected(uint32_t nDst, COLORREF crText, uint8_t a, int nBits) {
  // An untouched pixel keeps its whole raw value, top byte included; the 32-bit branch below would
  // return that byte as zero.
  if (a == 0) return nDst;
  const uint32_t t = raw(crText, nBits);
  // The blend runs on the 5, 6 and 5 bit channel values as stored, not on values widened to 8
  // bits, because rounding in the wider range could give a different result.
  if (nBits == 16)
    return mix(t >> 11, nDst >> 11, a) << 11 | mix(t >> 5 & 63, nDst >> 5 & 63, a) << 5 |
           mix(t & 31, nDst & 31, a);
  return mix(t >> 16 & 255, nDst >> 16 & 255, a) << 16 | mix(t >> 8 & 255, nDst >> 8 & 255, a) << 8 |
         mix(t & 255, nDst & 255, a);
}

TEST(TextColour, FullCoverageGivesTheColourExactly) {
  for (int nBits : {16, 32}) {
    Canvas canvas(120, 80, nBits);
    prepare(canvas);
    SelectedFont font(canvas.dc(), log_font("DejaVu Sans", -48));
    const COLORREF cr = RGB(13, 201, 98);
    SetTextColor(canvas.dc(), cr);
    RECT rc = {0, 0, 120, 80};
    DrawTextW(canvas.dc(), W(u"\u2588"), -1, &rc, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    int nExact = 0;
    // Each comparison adds 0 or 1. The block's edges may be only partly covered, so the test asks
    // for a minimum of exact pixels and then for the one in the middle of the canvas.
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 120; ++x) nExact += canvas.at(x, y) == raw(cr, nBits);
    EXPECT_GT(nExact, 800) << nBits;
    EXPECT_EQ(raw(cr, nBits), canvas.at(60, 40));
  }
}

TEST(TextColour, BlendsCoverageWithExactRounding) {
  const std::vector<uint8_t> a = coverage();
  int nPartial = 0;
  for (uint8_t v : a) nPartial += v != 0 && v != 255;
  // Without enough partly covered pixels the comparison below would only exercise coverage 0 and
  // 255, where rounding plays no part.
  ASSERT_GT(nPartial, 100);
  struct Case {
    COLORREF crText, crBack;
  } cases[] = {{RGB(255, 255, 255), RGB(0, 0, 0)},
               {RGB(200, 30, 90), RGB(17, 120, 250)},
               {RGB(1, 2, 3), RGB(254, 253, 252)}};
  for (int nBits : {16, 32})
    for (const Case& c : cases) {
      Canvas canvas(256, 48, nBits);
      const uint32_t nBack = raw(c.crBack, nBits);
      // A uniform background lets one raw value serve as the old destination for every pixel.
      canvas.fill_raw(nBack);
      SelectedFont font(canvas.dc(), log_font("DejaVu Sans", -20));
      SetTextColor(canvas.dc(), c.crText);
      SetBkMode(canvas.dc(), TRANSPARENT);
      RECT rc = kRect;
      DrawTextW(canvas.dc(), W(kSample), -1, &rc, DT_SINGLELINE);
      // Mismatches are counted, so a broken blend gives one failure per case and not up to 12288.
      int nWrong = 0;
      for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 256; ++x)
          nWrong += canvas.at(x, y) != expected(nBack, c.crText, a[y * 256 + x], nBits);
      EXPECT_EQ(0, nWrong) << nBits << " bits, text " << c.crText;
    }
}

TEST(TextBackground, TransparentLeavesEveryUncoveredPixel) {
  const std::vector<uint8_t> a = coverage();
  for (int nBits : {16, 32}) {
    Canvas canvas(256, 48, nBits);
    canvas.pattern(99);
    const std::string before = pixels_of(canvas);
    std::vector<uint32_t> old;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 256; ++x) old.push_back(canvas.at(x, y));
    SelectedFont font(canvas.dc(), log_font("DejaVu Sans", -20));
    SetBkMode(canvas.dc(), TRANSPARENT);
    // Red is set although the mode is transparent: if the background were painted anyway,
    // uncovered pixels would change and the comparison with the old ones would fail.
    SetBkColor(canvas.dc(), RGB(255, 0, 0));
    RECT rc = kRect;
    DrawTextW(canvas.dc(), W(kSample), -1, &rc, DT_SINGLELINE);
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 256; ++x) {
        const uint32_t v = canvas.at(x, y);
        if (a[y * 256 + x] == 0) {
          ASSERT_EQ(old[y * 256 + x], v) << x << "," << y;  // alpha byte included
        } else if (nBits == 32) {
          ASSERT_EQ(0u, v >> 24);  // drawn pixels get alpha 0, like every GDI drawing
        }
      }
    // Guards against a call that draws nothing, which would leave the uncovered pixels intact as
    // well.
    EXPECT_NE(before, pixels_of(canvas));
  }
}

TEST(TextBackground, OpaqueFillsTheTextCellsFirst) {
  const std::vector<uint8_t> a = coverage();
  for (int nBits : {16, 32}) {
    Canvas canvas(256, 48, nBits);
    canvas.pattern(5);
    std::vector<uint32_t> old;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 256; ++x) old.push_back(canvas.at(x, y));
    SelectedFont font(canvas.dc(), log_font("DejaVu Sans", -20));
    const COLORREF crBk = RGB(40, 180, 220), crText = RGB(250, 250, 0);
    EXPECT_EQ(OPAQUE, GetBkMode(canvas.dc()));  // the default
    SetBkColor(canvas.dc(), crBk);
    SetTextColor(canvas.dc(), crText);
    TEXTMETRICW tm = {};
    GetTextMetricsW(canvas.dc(), &tm);
    SIZE size = {};
    // The array size in bytes over 2 gives the UTF-16 units, less one for the terminator: 24 / 2 -
    // 1 = 11.
    GetTextExtentPoint32W(canvas.dc(), W(kSample), (int)(sizeof(kSample) / 2 - 1), &size);
    RECT rc = kRect;
    DrawTextW(canvas.dc(), W(kSample), -1, &rc, DT_SINGLELINE);
    // The background covers the text's own extent from the top left corner of kRect, not the whole
    // rectangle.
    const RECT cell = {kRect.left, kRect.top, kRect.left + size.cx, kRect.top + tm.tmHeight};
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 256; ++x) {
        const bool bInCell = x >= cell.left && x < cell.right && y >= cell.top && y < cell.bottom;
        const uint32_t v = canvas.at(x, y);
        const uint8_t k = a[y * 256 + x];
        if (bInCell) {
          // Inside the cell the background colour replaces the pattern as the blend's destination,
          // so a pixel with coverage 0 must be exactly that colour.
          ASSERT_EQ(expected(raw(crBk, nBits), crText, k, nBits), v) << x << "," << y;
        } else if (k == 0) {
          // Outside the cell only uncovered pixels are checked, which leaves room for glyph ink
          // that overhangs the cell.
          ASSERT_EQ(old[y * 256 + x], v) << x << "," << y;
        }
      }
  }
}

TEST(TextState, SettersReturnThePreviousValues) {
  Canvas canvas(10, 10, 32);
  HDC hdc = canvas.dc();
  EXPECT_EQ(RGB(0, 0, 0), GetTextColor(hdc));
  EXPECT_EQ(RGB(255, 255, 255), GetBkColor(hdc));
  EXPECT_EQ(OPAQUE, GetBkMode(hdc));
  EXPECT_EQ(RGB(0, 0, 0), SetTextColor(hdc, RGB(1, 2, 3)));
  // The second call has to hand back the first call's colour, which shows that the value was
  // stored and not just the default returned.
  EXPECT_EQ(RGB(1, 2, 3), SetTextColor(hdc, RGB(4, 5, 6)));
  EXPECT_EQ(RGB(255, 255, 255), SetBkColor(hdc, RGB(7, 8, 9)));
  EXPECT_EQ(RGB(7, 8, 9), GetBkColor(hdc));
  EXPECT_EQ(OPAQUE, SetBkMode(hdc, TRANSPARENT));
  EXPECT_EQ(TRANSPARENT, SetBkMode(hdc, OPAQUE));
  // An unknown mode is refused and changes nothing.
  EXPECT_EQ(0, SetBkMode(hdc, 7));
  EXPECT_EQ(OPAQUE, GetBkMode(hdc));
  // Colour calls report a bad context with CLR_INVALID, since 0 is a valid colour (black); the
  // mode calls report it with 0.
  EXPECT_EQ(CLR_INVALID, SetTextColor(NULL, 0));
  EXPECT_EQ(CLR_INVALID, SetBkColor(NULL, 0));
  EXPECT_EQ(CLR_INVALID, GetTextColor(NULL));
  EXPECT_EQ(0, SetBkMode(NULL, OPAQUE));
  // A live handle of the wrong kind, here a bitmap, is refused like a null one.
  EXPECT_EQ(0, GetBkMode((HDC)canvas.bitmap()));
  // Contexts keep their own state.
  Canvas other(10, 10, 16);
  // The first context's text colour is RGB(4, 5, 6) by now, so black here shows that nothing is
  // shared.
  EXPECT_EQ(RGB(0, 0, 0), GetTextColor(other.dc()));
}

TEST(TextState, DrawsOnTheDisplayToo) {
  // A memory display, so the test needs no shared file.
  setenv("QIMBA_DISPLAY", "memory", 1);
  // Both variables are set before CreateDCW is called. The size matches the rectangles and the
  // pixel loop below.
  setenv("QIMBA_DISPLAY_SIZE", "120x40x16", 1);
  HDC hdc = CreateDCW(W(u"DISPLAY"), NULL, NULL, NULL);
  ASSERT_NE(nullptr, hdc);
  RECT all = {0, 0, 120, 40};
  // Ink is counted as whatever is not white, so the surface has to be white before the text is
  // drawn.
  FillRect(hdc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
  SetBkMode(hdc, TRANSPARENT);
  RECT rc = {0, 0, 120, 40};
  EXPECT_GT(DrawTextW(hdc, W(u"Screen"), -1, &rc, DT_SINGLELINE | DT_CENTER | DT_VCENTER), 0);
  int nInk = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 120; ++x) nInk += GetPixel(hdc, x, y) != RGB(255, 255, 255);
  EXPECT_GT(nInk, 30);
  DeleteDC(hdc);
}

}  // namespace
