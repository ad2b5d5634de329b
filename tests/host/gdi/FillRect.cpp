/*
 * Checks FillRect's clipping, colours and refusals on 16-bit and 32-bit bitmaps. Each canvas is
 * first filled with a raw marker value where untouched pixels matter, then painted through its
 * context and read back from memory, so both missing and stray writes show up.
 */
#include <windows.h>

#include <climits>

#include <gtest/gtest.h>

#include "GdiTestSupport.h"

namespace {

using gditest::Canvas;

TEST(FillRect, FillsTheClippedRectangleWithTheBrushColour) {
  // The INT_MIN to INT_MAX case is wider than an int can hold, so computing right - left before
  // clipping would overflow. Empty and inverted rectangles paint nothing but still return success.
  struct Case {
    RECT rc;
    RECT inside;  // what must be filled, in a 7 x 5 bitmap
  } cases[] = {
      {{1, 1, 4, 3}, {1, 1, 4, 3}},
      {{-5, -5, 2, 2}, {0, 0, 2, 2}},
      {{5, 3, 100, 100}, {5, 3, 7, 5}},
      {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {0, 0, 7, 5}},
      {{3, 3, 3, 4}, {0, 0, 0, 0}},     // empty
      {{4, 4, 2, 2}, {0, 0, 0, 0}},     // inverted
      {{7, 0, 9, 5}, {0, 0, 0, 0}},     // past the right edge
      {{0, -3, 7, 0}, {0, 0, 0, 0}},    // above the top
      {{INT_MAX - 1, 0, INT_MAX, 5}, {0, 0, 0, 0}},
  };
  for (int nBits : {16, 32})
    for (bool bTopDown : {false, true})
      for (const Case& c : cases) {
        Canvas dst(7, 5, nBits, bTopDown);
        dst.fill_raw(0x1234);
        HBRUSH hbr = CreateSolidBrush(RGB(0xC8, 0x64, 0x32));
        ASSERT_TRUE(FillRect(dst.dc(), &c.rc, hbr));
        DeleteObject(hbr);
        for (int y = 0; y < 5; ++y)
          for (int x = 0; x < 7; ++x) {
            POINT pt = {x, y};
            // The brush colour becomes 0xCB26 in 565 and 0x00C86432 in 32 bits. An inside of {0,
            // 0, 0, 0} contains no point, so the marker must survive everywhere.
            const uint32_t want =
                PtInRect(&c.inside, pt) ? gditest::raw(RGB(0xC8, 0x64, 0x32), nBits) : 0x1234;
            ASSERT_EQ(want, dst.at(x, y)) << nBits << " " << c.rc.left << "," << c.rc.top;
          }
      }
}

TEST(FillRect, StockBrushesAndTheNullBrush) {
  const struct {
    int nBrush;
    COLORREF cr;
  } cases[] = {{WHITE_BRUSH, RGB(255, 255, 255)}, {LTGRAY_BRUSH, RGB(192, 192, 192)},
               {GRAY_BRUSH, RGB(128, 128, 128)},  {DKGRAY_BRUSH, RGB(64, 64, 64)},
               {BLACK_BRUSH, RGB(0, 0, 0)}};
  for (int nBits : {16, 32}) {
    Canvas dst(2, 2, nBits);
    RECT rc = {0, 0, 2, 2};
    for (const auto& c : cases) {
      ASSERT_TRUE(FillRect(dst.dc(), &rc, (HBRUSH)GetStockObject(c.nBrush)));
      EXPECT_EQ(gditest::raw(c.cr, nBits), dst.at(1, 1));
      // GetPixel answers with the colour the pixel holds: 565 replicated up.
      const uint32_t p32 = nBits == 16 ? gditest::to32(gditest::raw(c.cr, 16)) : gditest::raw(c.cr, 32);
      // Gray 128 is stored in 565 as 16, 32 and 16, and reads back as RGB(132, 130, 132).
      EXPECT_EQ(RGB(p32 >> 16 & 255, p32 >> 8 & 255, p32 & 255), GetPixel(dst.dc(), 0, 0));
    }
    dst.fill_raw(0x4321);
    EXPECT_TRUE(FillRect(dst.dc(), &rc, (HBRUSH)GetStockObject(NULL_BRUSH)));
    EXPECT_EQ(0x4321u, dst.at(0, 0));
  }
}

TEST(FillRect, RefusesNullArguments) {
  Canvas dst(2, 2, 32);
  EXPECT_FALSE(FillRect(dst.dc(), NULL, (HBRUSH)GetStockObject(BLACK_BRUSH)));
  RECT rc = {0, 0, 1, 1};
  EXPECT_FALSE(FillRect(dst.dc(), &rc, NULL));
  EXPECT_FALSE(FillRect(NULL, &rc, (HBRUSH)GetStockObject(BLACK_BRUSH)));
  HBRUSH hbr = CreateSolidBrush(0);
  // The handle was valid once; after deletion it must be refused just as NULL is.
  DeleteObject(hbr);
  EXPECT_FALSE(FillRect(dst.dc(), &rc, hbr));
}

}  // namespace
