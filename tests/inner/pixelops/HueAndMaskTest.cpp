// The single-colour hue functions and the coverage mask.
#include <gtest/gtest.h>

#include "inner/MVHue.h"
#include "inner/TestFillRect.h"
#include "support/BreakCatcher.h"

namespace {

TEST(HueTables, ReciprocalsAndRamps) {
  const qimba::MvHueTables& t = qimba::g_mvHueTables;
  EXPECT_EQ(3932160, t.R[1]);
  EXPECT_EQ(3932160 / 7, t.R[7]);
  EXPECT_EQ(15420, t.R[255]);
  EXPECT_EQ(0, t.F[0]);
  EXPECT_EQ(65536, t.F[60]);
  EXPECT_EQ(1092, t.F[1]);
  EXPECT_EQ(t.F[120], t.F2[0]);
  EXPECT_EQ(t.F[0], t.F2[240]);
  EXPECT_EQ(t.F[240], t.F3[0]);
  EXPECT_EQ(t.F[359], t.F3[119]);
}

TEST(SingleColourHue, RedTurnsGreenAtBothDepths) {
  int nOld = -1, nNew = -1;
  // Red 31 is 62 on the common scale, so the green is 62 of 63.
  EXPECT_EQ(62 << 5, QimbaSetHSLOffsetHue565(0xF800, 120, &nOld, &nNew));
  EXPECT_EQ(0, nOld);
  EXPECT_EQ(120, nNew);
  // 32 bits: the triple is (blue, green, red) and the shift negated.
  EXPECT_EQ(0x1200FF00u, QimbaSetHSLOffsetHue32(0x12FF0000, 120, &nOld, &nNew));
  EXPECT_EQ(240, nOld);
  EXPECT_EQ(120, nNew);
  EXPECT_EQ(0x000000FFu, QimbaSetHSLOffsetHue32(0x00FF0000, -120, NULL, NULL));  // red to blue
}

TEST(SingleColourHue, GreyStaysAndRangeIsChecked) {
  int nOld = -1, nNew = -1;
  EXPECT_EQ(0x8410, QimbaSetHSLOffsetHue565(0x8410, 90, &nOld, &nNew));
  EXPECT_EQ(0x80808080u, QimbaSetHSLOffsetHue32(0x80808080u, 90, NULL, NULL));
  qtest::BreakCatcher breaks;
  EXPECT_EQ(0, QimbaSetHSLOffsetHue565(0xF800, 181, NULL, NULL));
  EXPECT_EQ(0u, QimbaSetHSLOffsetHue32(0xF800, -181, NULL, NULL));
  EXPECT_EQ(2, breaks.Count());
}

TEST(SingleColourHue, WrapsOnceAndKeepsExtremes) {
  // Orange-ish: P 255 (max), Q 128, S 0 (min) on the 16-bit scale 62/32/0.
  int nOld = 0, nNew = 0;
  const WORD w = (31 << 11) | (32 << 5) | 0;
  const WORD r = QimbaSetHSLOffsetHue565(w, -60, &nOld, &nNew);
  EXPECT_EQ(30, nOld);  // D(62, 32) = (R(62) * 32) >> 16
  EXPECT_EQ(330, nNew);
  // max and min keep their values: red 62 stays top, green 0 bottom.
  EXPECT_EQ(31, r >> 11);
  EXPECT_EQ(0, (r >> 5) & 0x3F);
  for (int h = -180; h <= 180; h += 7) {
    const DWORD p = QimbaSetHSLOffsetHue32(0x00C04010, h, &nOld, &nNew);
    EXPECT_GE(nNew, 0);
    EXPECT_LT(nNew, 360);
    const int b = p & 0xFF, g = (p >> 8) & 0xFF, rr = (p >> 16) & 0xFF;
    EXPECT_EQ(0xC0, std::max(b, std::max(g, rr))) << h;
    EXPECT_EQ(0x10, std::min(b, std::min(g, rr))) << h;
  }
}

TEST(CoverageMask, FiveByTwo) {
  CTestFillRect mask;
  mask.CreateMask(5, 2);
  EXPECT_EQ(8, mask.m_nRowLen);
  EXPECT_EQ(16, mask.m_nMaskSize);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(x >= 5 ? 0xFF : 0, mask.m_lpMem[y * 8 + x]);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(0xFF, mask.m_lpDstMem[x]);
  EXPECT_TRUE(mask.Fill(RECT{0, 0, 5, 2}));
  EXPECT_FALSE(mask.IsFilled(RECT{0, 0, 1, 1}));  // the whole area is answered without marking
  EXPECT_FALSE(mask.Fill(RECT{0, 0, 4, 2}));
  EXPECT_TRUE(mask.IsFilled(RECT{0, 0, 4, 2}));
  EXPECT_FALSE(mask.IsFilled(RECT{4, 0, 5, 1}));
  EXPECT_TRUE(mask.Fill(RECT{4, 0, 5, 2}));
  EXPECT_TRUE(mask.IsFilled(RECT{0, 0, 5, 2}));
  mask.DestroyMask();
  EXPECT_EQ(nullptr, mask.m_lpMem);
  EXPECT_EQ(nullptr, mask.m_lpDstMem);
}

TEST(CoverageMask, RectanglesOutsideAreFailedAssertions) {
  CTestFillRect mask;
  mask.CreateMask(4, 4);
  qtest::BreakCatcher breaks;
  EXPECT_FALSE(mask.Fill(RECT{-1, 0, 2, 2}));
  EXPECT_FALSE(mask.IsFilled(RECT{0, 0, 5, 1}));
  EXPECT_EQ(2, breaks.Count());
  EXPECT_TRUE(mask.IsFilled(RECT{0, 0, 2, 2}));  // the part inside was marked
}

}  // namespace
