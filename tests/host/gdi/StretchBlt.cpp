/*
 * Checks scaled and colour-keyed blits between 16-bit and 32-bit bitmaps. The broad tests fill two
 * canvases with patterns, let expected_stretch work out the whole destination, then make the real
 * call and compare every pixel. Smaller tests state exact pixels by hand, so they do not lean on
 * the model. The expected pixels must be computed before the call, because the model needs the
 * destination as it was.
 */
#include <windows.h>

#include <vector>

#include <gtest/gtest.h>

#include "BlitModel.h"

namespace {

using gditest::Canvas;
using gditest::Blit;
using gditest::expected_stretch;
using gditest::pixels;

// Each row holds the destination x, y, width and height, then the same for the source. A negative
// extent runs back from its start: x 8 with width -8 covers columns 0 to 7. An axis is mirrored
// when just one of its two extents is negative.
const Blit kBlits[] = {
    {0, 0, 8, 6, 0, 0, 4, 3},      // 2x up
    {1, 1, 4, 3, 0, 0, 8, 6},      // 2x down
    {0, 0, 9, 7, 1, 1, 3, 5},      // uneven ratios
    {2, 0, 5, 7, 0, 0, 7, 2},
    {8, 0, -8, 6, 0, 0, 4, 3},     // mirrored left-right
    {0, 6, 8, -6, 0, 0, 4, 3},     // mirrored top-bottom
    {0, 0, 8, 6, 4, 3, -4, -3},    // both mirrored by the source
    {9, 7, -9, -7, 8, 6, -8, -6},  // negative both sides: no mirror
    {-3, -2, 12, 10, -1, -1, 9, 8},  // clipped at both surfaces
    {3, 2, 4, 4, 5, 3, 4, 4},        // same size: a plain copy
    {0, 0, 9, 7, 0, 0, 1, 1},        // one pixel everywhere
    {0, 0, 0, 7, 0, 0, 3, 3},        // empty destination
    {0, 0, 5, 5, 0, 0, 0, 3},        // empty source
};

TEST(StretchBlt, NearestSampleScalingMirroringAndClipping) {
  // Destination depth first, then source depth.
  const int combos[][2] = {{16, 16}, {32, 32}, {16, 32}, {32, 16}};
  for (const auto& f : combos)
    for (bool bTopDown : {false, true})
      for (const Blit& b : kBlits) {
        // The two surfaces have opposite row orders, so a blit that ignored the order would come
        // out upside down.
        Canvas dst(9, 7, f[0], bTopDown), src(8, 6, f[1], !bTopDown);
        src.pattern(11);
        dst.pattern(12);
        const std::vector<uint32_t> expected = expected_stretch(dst, src, b, false, 0);
        ASSERT_TRUE(StretchBlt(dst.dc(), b.xd, b.yd, b.wd, b.hd, src.dc(), b.xs, b.ys, b.ws, b.hs,
                               SRCCOPY));
        EXPECT_EQ(expected, pixels(dst)) << f[1] << "->" << f[0] << " " << b.xd << "," << b.yd
                                         << " " << b.wd << "x" << b.hd << " from " << b.xs << ","
                                         << b.ys << " " << b.ws << "x" << b.hs;
      }
}

TEST(StretchBlt, ExactSamplesOfSmallCases) {
  Canvas src(4, 1, 32), dst(8, 1, 32);
  for (int i = 0; i < 4; ++i) src.set(i, 0, 0x10u * (i + 1));  // A B C D
  ASSERT_TRUE(StretchBlt(dst.dc(), 0, 0, 8, 1, src.dc(), 0, 0, 4, 1, SRCCOPY));
  EXPECT_EQ((std::vector<uint32_t>{0x10, 0x10, 0x20, 0x20, 0x30, 0x30, 0x40, 0x40}), pixels(dst));
  // A destination pixel takes the source pixel under its centre. For four columns into two, (0 +
  // 0.5) * 2 = 1 picks B and (1 + 0.5) * 2 = 3 picks D.
  ASSERT_TRUE(StretchBlt(dst.dc(), 0, 0, 2, 1, src.dc(), 0, 0, 4, 1, SRCCOPY));
  EXPECT_EQ(0x20u, dst.at(0, 0));  // samples at the centres: B and D
  EXPECT_EQ(0x40u, dst.at(1, 0));
  // Width -4 from x 4 covers columns 0 to 3 in reverse. Columns 4 to 7 still hold the first
  // stretch, so only the first four are compared.
  ASSERT_TRUE(StretchBlt(dst.dc(), 4, 0, -4, 1, src.dc(), 0, 0, 4, 1, SRCCOPY));
  const std::vector<uint32_t> mirrored = pixels(dst);
  EXPECT_EQ((std::vector<uint32_t>{0x40, 0x30, 0x20, 0x10}),
            std::vector<uint32_t>(mirrored.begin(), mirrored.begin() + 4));
}

TEST(StretchBlt, OverlappingStretchWithinOneBitmapReadsTheOldPixels) {
  for (int nBits : {16, 32}) {
    Canvas c(8, 8, nBits), snapshot(8, 8, nBits);
    c.pattern(13);
    // The model gets a separate copy as its source, so its answer stands for a stretch that never
    // reads a pixel already overwritten. The raw copy works because both canvases have the same
    // size and depth.
    std::memcpy(snapshot.data(), c.data(), c.bytes());
    const Blit b = {1, 1, 6, 6, 0, 0, 3, 3};
    const std::vector<uint32_t> expected = expected_stretch(c, snapshot, b, false, 0);
    ASSERT_TRUE(StretchBlt(c.dc(), 1, 1, 6, 6, c.dc(), 0, 0, 3, 3, SRCCOPY));
    EXPECT_EQ(expected, pixels(c));
  }
}

TEST(StretchBlt, FillsIgnoreTheSource) {
  Canvas dst(4, 4, 32);
  // Extents of -2 from 3 cover rows and columns 1 and 2, and 3 itself stays out. WHITENESS needs
  // no source, so a null one is accepted here, while SRCCOPY below must fail.
  ASSERT_TRUE(StretchBlt(dst.dc(), 3, 3, -2, -2, NULL, 0, 0, 0, 0, WHITENESS));
  EXPECT_EQ(0x00FFFFFFu, dst.at(1, 1));
  EXPECT_EQ(0x00FFFFFFu, dst.at(2, 2));
  EXPECT_EQ(0u, dst.at(3, 3));
  EXPECT_EQ(0u, dst.at(0, 0));
  EXPECT_FALSE(StretchBlt(dst.dc(), 0, 0, 2, 2, NULL, 0, 0, 2, 2, SRCCOPY));
}

TEST(TransparentImage, LeavesOutTheKeyColourComparedInTheSourceFormat) {
  const int combos[][2] = {{16, 16}, {32, 32}, {16, 32}, {32, 16}};
  const Blit blits[] = {{1, 1, 6, 4, 0, 0, 6, 4}, {-2, -1, 12, 10, 0, 0, 6, 5},
                        {0, 0, 9, 7, 1, 1, 3, 3}, {8, 0, -8, 7, 0, 0, 8, 6}};
  for (const auto& f : combos)
    for (const Blit& b : blits)
      for (bool bByBitmap : {false, true}) {
        Canvas dst(9, 7, f[0]), src(8, 6, f[1]);
        src.pattern(21);
        dst.pattern(22);
        // Key colour RGB(255, 0, 255) on every third pixel; in 32 bits with
        // another alpha byte, which takes no part in the comparison.
        const uint32_t nKey = f[1] == 16 ? 0xF81F : 0x00FF00FF;
        for (int y = 0; y < 6; ++y)
          for (int x = 0; x < 8; ++x)
            if ((x + y) % 3 == 0) src.set(x, y, f[1] == 16 ? nKey : (nKey | 0x7F000000));
        // Computed after the key pixels are in place, since the model reads the source as it
        // stands.
        const std::vector<uint32_t> expected = expected_stretch(dst, src, b, true, nKey);
        // TransparentImage accepts either a bitmap or a device context as its source, and both
        // must give the same pixels.
        HANDLE hSrc = bByBitmap ? (HANDLE)src.bitmap() : (HANDLE)src.dc();
        ASSERT_TRUE(TransparentImage(dst.dc(), b.xd, b.yd, b.wd, b.hd, hSrc, b.xs, b.ys, b.ws,
                                     b.hs, RGB(255, 0, 255)));
        EXPECT_EQ(expected, pixels(dst)) << f[1] << "->" << f[0] << " bitmap " << bByBitmap;
      }
}

TEST(TransparentImage, A565KeyMatchesEveryColourWithTheSameHighBits) {
  Canvas dst(3, 1, 32), src(3, 1, 16);
  // Dropping the low bits gives 250 >> 3 = 31, 2 >> 2 = 0 and 251 >> 3 = 31, the same 565 value as
  // the key, so this pixel is left out too.
  src.set(0, 0, gditest::to16(0x00FA02FB));  // RGB(250, 2, 251): 565 0xF81F
  src.set(1, 0, 0xF81F);
  src.set(2, 0, 0xF83F);                       // one green step off
  // A marker that shows which pixels were skipped, since those must keep it in full, top byte
  // included.
  dst.fill_raw(0x01010101);
  ASSERT_TRUE(TransparentImage(dst.dc(), 0, 0, 3, 1, src.dc(), 0, 0, 3, 1, RGB(255, 0, 255)));
  EXPECT_EQ(0x01010101u, dst.at(0, 0));
  EXPECT_EQ(0x01010101u, dst.at(1, 0));
  EXPECT_EQ(gditest::to32(0xF83F), dst.at(2, 0));
}

TEST(TransparentBlt, TakesADeviceContextOnly) {
  Canvas dst(2, 2, 32), src(2, 2, 32);
  src.fill_raw(0x00123456);
  // Unlike TransparentImage, this call must refuse a bitmap handle, even when it is cast to HDC.
  EXPECT_FALSE(TransparentBlt(dst.dc(), 0, 0, 2, 2, (HDC)src.bitmap(), 0, 0, 2, 2, 0));
  ASSERT_TRUE(TransparentBlt(dst.dc(), 0, 0, 2, 2, src.dc(), 0, 0, 2, 2, RGB(0, 0, 0)));
  EXPECT_EQ(0x00123456u, dst.at(1, 1));
  // The handle was valid once, so the call must notice that the bitmap is gone and fail.
  HBITMAP hDeleted = gditest::make_dib(2, 2, 32, false, NULL);
  DeleteObject(hDeleted);
  EXPECT_FALSE(TransparentImage(dst.dc(), 0, 0, 2, 2, hDeleted, 0, 0, 2, 2, 0));
}

}  // namespace
