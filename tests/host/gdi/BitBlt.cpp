/*
 * Checks BitBlt, SetPixel and GetPixel on small 16-bit and 32-bit bitmaps. The tests write Canvas
 * pixels straight into memory, work out the wanted result with expected_copy or from literal
 * values, make the call through the device contexts and read the memory back. expected_copy has to
 * run before the blit, because it takes the pixels outside the copied area from the destination as
 * it then stands.
 */
#include <windows.h>

#include <climits>
#include <vector>

#include <gtest/gtest.h>

#include "BlitModel.h"

namespace {

using gditest::Canvas;
using gditest::convert;
using gditest::expected_copy;
using gditest::pixels;

// The destination comes first, so {16, 32} copies a 32-bit source into a 16-bit destination. Where
// the two flags differ, the rows run in opposite directions in memory.
struct Formats {
  int nDst, nSrc;
  bool bDstTopDown, bSrcTopDown;
};
const Formats kFormats[] = {{16, 16, false, false}, {32, 32, false, true}, {16, 32, true, false},
                            {32, 16, true, true},   {16, 16, true, false}, {32, 32, true, true}};

TEST(BitBlt, CopiesAndConvertsEveryFormatPair) {
  for (const Formats& f : kFormats) {
    Canvas dst(9, 7, f.nDst, f.bDstTopDown), src(8, 6, f.nSrc, f.bSrcTopDown);
    src.pattern(1);
    dst.pattern(2);
    const std::vector<uint32_t> expected = expected_copy(dst, src, 2, 1, 5, 4, 1, 2);
    ASSERT_TRUE(BitBlt(dst.dc(), 2, 1, 5, 4, src.dc(), 1, 2, SRCCOPY));
    EXPECT_EQ(expected, pixels(dst)) << f.nSrc << " -> " << f.nDst;
  }
}

TEST(BitBlt, ClipsAtEveryEdgeOfBothSurfaces) {
  // The destination is 9 x 7, the source 8 x 6. With x = -3 and cx = 6, columns 0 to 2 take source
  // columns 3 to 5; with xs = -2, columns 0 and 1 stay and column 2 takes source column 0. Empty,
  // negative and fully outside rectangles change nothing, and the call still succeeds.
  struct Case {
    int x, y, cx, cy, xs, ys;
  } cases[] = {
      {-3, 0, 6, 4, 0, 0},   {6, 0, 6, 4, 0, 0},    {0, -2, 4, 5, 0, 0},  {0, 5, 4, 5, 0, 0},
      {0, 0, 6, 4, -2, 0},   {0, 0, 6, 4, 5, 0},    {0, 0, 4, 6, 0, -3},  {0, 0, 4, 6, 0, 4},
      {-4, -4, 20, 20, -1, -1}, {0, 0, 100, 100, 0, 0}, {8, 6, 1, 1, 0, 0}, {9, 0, 1, 1, 0, 0},
      {0, 7, 1, 1, 0, 0},    {0, 0, 1, 1, 7, 5},    {0, 0, 1, 1, 8, 0},   {0, 0, 1, 1, 0, 6},
      {2, 2, 0, 3, 0, 0},    {2, 2, 3, -1, 0, 0},   {-20, -20, 5, 5, 0, 0},
  };
  for (const Formats& f : kFormats) {
    for (const Case& c : cases) {
      Canvas dst(9, 7, f.nDst, f.bDstTopDown), src(8, 6, f.nSrc, f.bSrcTopDown);
      src.pattern(3);
      dst.pattern(4);
      const std::vector<uint32_t> expected =
          expected_copy(dst, src, c.x, c.y, c.cx, c.cy, c.xs, c.ys);
      EXPECT_TRUE(BitBlt(dst.dc(), c.x, c.y, c.cx, c.cy, src.dc(), c.xs, c.ys, SRCCOPY));
      EXPECT_EQ(expected, pixels(dst)) << c.x << "," << c.y << " " << c.cx << "x" << c.cy
                                       << " from " << c.xs << "," << c.ys;
    }
  }
}

TEST(BitBlt, OverlappingCopyWithinOneBitmap) {
  const int offsets[][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {2, 3}, {-3, -2}, {3, -1}, {-2, 2}};
  for (int nBits : {16, 32})
    for (bool bTopDown : {false, true})
      for (const auto& o : offsets) {
        Canvas c(10, 8, nBits, bTopDown);
        c.pattern(5);
        // Keeps the source as it was before the call. Moving by {1, 0} writes columns 3 to 7 from
        // columns 2 to 6, so a plain left-to-right copy would read pixels it had just overwritten;
        // the offsets move both ways on each axis.
        Canvas snapshot(10, 8, nBits, bTopDown);
        std::memcpy(snapshot.data(), c.data(), c.bytes());
        const std::vector<uint32_t> expected = expected_copy(c, snapshot, 2 + o[0], 2 + o[1], 5, 4, 2, 2);
        ASSERT_TRUE(BitBlt(c.dc(), 2 + o[0], 2 + o[1], 5, 4, c.dc(), 2, 2, SRCCOPY));
        EXPECT_EQ(expected, pixels(c)) << nBits << " " << bTopDown << " " << o[0] << "," << o[1];
      }
}

TEST(BitBlt, FillOperations) {
  struct Case {
    DWORD rop;
    HGDIOBJ brush;
    COLORREF cr;  // what the rectangle becomes; CLR_INVALID: unchanged
  } cases[] = {
      {BLACKNESS, NULL, RGB(0, 0, 0)},
      {WHITENESS, NULL, RGB(255, 255, 255)},
      {PATCOPY, NULL, RGB(255, 255, 255)},  // the default brush is white
      {PATCOPY, GetStockObject(GRAY_BRUSH), RGB(128, 128, 128)},
      {PATCOPY, GetStockObject(NULL_BRUSH), CLR_INVALID},
  };
  for (int nBits : {16, 32})
    for (const Case& c : cases) {
      Canvas dst(6, 5, nBits);
      dst.pattern(6);
      const std::vector<uint32_t> before = pixels(dst);
      HGDIOBJ hOld = c.brush ? SelectObject(dst.dc(), c.brush) : NULL;
      // The source is ignored by the fills, even a bad one.
      ASSERT_TRUE(BitBlt(dst.dc(), -1, 2, 4, 10, (HDC)(uintptr_t)0x77, 0, 0, c.rop));
      if (hOld) SelectObject(dst.dc(), hOld);
      for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
          // x = -1 with a width of 4 leaves columns 0 to 2, and a height of 10 from row 2 runs
          // past the last row.
          const bool bIn = x < 3 && y >= 2;
          const uint32_t want = bIn && c.cr != CLR_INVALID ? gditest::raw(c.cr, nBits)
                                                           : before[(size_t)y * 6 + x];
          EXPECT_EQ(want, dst.at(x, y)) << std::hex << c.rop << " at " << x << "," << y;
        }
    }
}

TEST(BitBlt, RefusesOtherRasterOperations) {
  Canvas dst(2, 2, 32), src(2, 2, 32);
  const DWORD rops[] = {0x00EE0086 /* SRCPAINT */, 0x008800C6 /* SRCAND */, 0x00550009 /* DSTINVERT */, 0};
  for (DWORD rop : rops) {
    EXPECT_FALSE(BitBlt(dst.dc(), 0, 0, 2, 2, src.dc(), 0, 0, rop));
    EXPECT_EQ((DWORD)ERROR_INVALID_PARAMETER, GetLastError());
  }
}

TEST(BitBlt, FromTheDefaultBitmapOfAFreshContext) {
  Canvas dst(3, 3, 32);
  dst.fill_raw(0x11223344);
  HDC hdc = CreateCompatibleDC(NULL);
  // The 1 x 1 bitmap the context starts with is all there is to copy.
  ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 3, 3, hdc, 0, 0, SRCCOPY));
  // Pixel (1, 1) would need source position (1, 1), which a 1 x 1 bitmap does not have, so it
  // keeps its value.
  EXPECT_EQ(0x11223344u, dst.at(1, 1));
  DeleteDC(hdc);
}

TEST(Conversion, Every565ValueReplicatesItsHighBits) {
  Canvas src(256, 256, 16), dst(256, 256, 32), back(256, 256, 16);
  for (int i = 0; i < 65536; ++i) src.set(i % 256, i / 256, (uint32_t)i);
  ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 256, 256, src.dc(), 0, 0, SRCCOPY));
  ASSERT_TRUE(BitBlt(back.dc(), 0, 0, 256, 256, dst.dc(), 0, 0, SRCCOPY));
  for (int i = 0; i < 65536; ++i) {
    const uint32_t r5 = i >> 11, g6 = (i >> 5) & 63, b5 = i & 31;
    // Repeating the high bits below makes full intensity stay full: red 31 gives 248 | 7 = 255.
    // Red 16 gives 128 | 4 = 132, and 132 >> 3 is 16 again.
    const uint32_t want = ((r5 << 3 | r5 >> 2) << 16) | ((g6 << 2 | g6 >> 4) << 8) | (b5 << 3 | b5 >> 2);
    ASSERT_EQ(want, dst.at(i % 256, i / 256)) << i;
    ASSERT_EQ((uint32_t)i, back.at(i % 256, i / 256)) << i;  // the round trip is exact
  }
}

// Channels are cut, not rounded: 0xF7FBF7 gives 30, 62 and 30, packed as 0xF7DE. 0xFF070307
// becomes 0, as each colour is below one step and 565 has no room for the top byte.
TEST(Conversion, ThirtyTwoTo565DropsTheLowBits) {
  const struct {
    uint32_t p32;
    uint32_t p16;
  } cases[] = {{0x00000000, 0x0000}, {0x00FFFFFF, 0xFFFF}, {0xFF070307, 0x0000},
               {0x00080408, 0x0821}, {0x00F8FCF8, 0xFFFF}, {0x00F7FBF7, 0xF7DE},
               {0xAA123456, (0x12 >> 3) << 11 | (0x34 >> 2) << 5 | (0x56 >> 3)}};
  for (const auto& c : cases) {
    Canvas src(1, 1, 32), dst(1, 1, 16);
    src.set(0, 0, c.p32);
    ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 1, 1, src.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(c.p16, dst.at(0, 0)) << std::hex << c.p32;
  }
}

TEST(Conversion, SameFormatCopyKeepsTheAlphaByteAndConversionsClearIt) {
  Canvas a(1, 1, 32), b(1, 1, 32), c(1, 1, 16);
  a.set(0, 0, 0x80123456);
  ASSERT_TRUE(BitBlt(b.dc(), 0, 0, 1, 1, a.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(0x80123456u, b.at(0, 0));
  c.set(0, 0, 0xFFFF);
  // b still has 0x80 in its top byte from the copy before, so the check below shows that the
  // conversion overwrites that byte with 0.
  ASSERT_TRUE(BitBlt(b.dc(), 0, 0, 1, 1, c.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(0x00FFFFFFu, b.at(0, 0));
}

TEST(Pixels, GetAndSetPixelInTopDownCoordinates) {
  for (int nBits : {16, 32})
    for (bool bTopDown : {false, true}) {
      Canvas c(4, 3, nBits, bTopDown);
      const COLORREF cr = RGB(0x12, 0x34, 0x56);
      // Red 0x12 is cut to 2 and widened to 0x10; blue 0x56 is cut to 10 and widened to 80 | 2 =
      // 0x52.
      const COLORREF stored = nBits == 16 ? RGB(0x10, 0x34, 0x52) : cr;  // 565 keeps the high bits
      EXPECT_EQ(stored, SetPixel(c.dc(), 1, 0, cr));
      EXPECT_EQ(stored, GetPixel(c.dc(), 1, 0));
      EXPECT_EQ(gditest::raw(cr, nBits), c.at(1, 0));
      EXPECT_EQ(RGB(0, 0, 0), GetPixel(c.dc(), 1, 2));
      // One step past the left, right and bottom edges, then extreme values that must be rejected
      // before they enter any offset arithmetic.
      for (POINT p : {POINT{-1, 0}, POINT{4, 0}, POINT{0, 3}, POINT{INT_MIN, INT_MAX}}) {
        EXPECT_EQ(CLR_INVALID, GetPixel(c.dc(), p.x, p.y));
        EXPECT_EQ((COLORREF)-1, SetPixel(c.dc(), p.x, p.y, cr));
      }
    }
}

}  // namespace
