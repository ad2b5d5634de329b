// The pixel operations on bitmap objects: checks, clipping, forking and the
// values the formulas give.
#include <gtest/gtest.h>

#include <random>

#include "BitmapTestSupport.h"
#include "QimbaGenericBitmap.h"
#include "inner/MVPixelOps.h"
#include "support/BreakCatcher.h"
#include "support/LogCapture.h"

using bmptest::Blend;
using bmptest::Pixel16;
using bmptest::Pixel32;

namespace {

// Makes a fresh w by h image in bmp and writes dw to each pixel, top byte included, so callers can
// follow what happens to that byte. A failed ASSERT here leaves only this helper, and the calling
// test runs on.
void Fill32(CQimba32Bitmap& bmp, int w, int h, DWORD dw) {
  ASSERT_TRUE(bmp.CreateDIB(w, h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) *Pixel32(bmp, x, y) = dw;
}

TEST(AlphaBlend, ConstantAlphaValues32) {
  // White over black makes each channel show the weight the blend really used. Alpha 128 gives
  // 0x7F (127), 100 gives 0x63 (99) and 9 gives 8, one less than asked. The ends differ: 8 draws
  // nothing instead of 7, and 255 gives the full 0xFF.
  const struct { int nAlpha; DWORD dwWant; } cases[] = {
      {128, 0x7F7F7F}, {100, 0x636363}, {8, 0x000000}, {9, 0x080808}, {255, 0xFFFFFF}};
  for (const auto& c : cases) {
    CQimba32Bitmap dst, src;
    Fill32(dst, 3, 3, 0x40000000);
    Fill32(src, 3, 3, 0x00FFFFFF);
    ASSERT_TRUE(dst.AlphaBlend(0, 0, 3, 3, &src, 0, 0, Blend(c.nAlpha)));
    // The destination's own top byte, 0x40, has to survive: the source's 0x00 is neither copied
    // nor blended into it.
    EXPECT_EQ(0x40000000u | c.dwWant, *Pixel32(dst, 1, 1)) << c.nAlpha;
  }
}

// A source pixel with alpha 0 still costs the destination one step per channel, 0xFF to 0xFE,
// because of how the formula rounds. The test pins this down, so an exact "alpha 0 means skip"
// shortcut would fail here.
TEST(AlphaBlend, PerPixelSourceAlphaZeroDarkensSlightly) {
  CQimba32Bitmap dst, src;
  Fill32(dst, 2, 2, 0x00FFFFFF);
  Fill32(src, 2, 2, 0x00000000);
  ASSERT_TRUE(src.SetPerPixelAlpha(TRUE));
  ASSERT_TRUE(dst.AlphaBlend(0, 0, 2, 2, &src, 0, 0, Blend(0, AC_SRC_ALPHA)));
  EXPECT_EQ(0x00FEFEFEu, *Pixel32(dst, 0, 0));
}

// At 16 bits the alpha lies apart from the colours in pAlphaBits and runs from 0 to 63. Here 63
// copies the source pixel exactly and 0 leaves the destination exactly as it was, unlike the
// 32-bit case. The constant alpha passed is 0, so it does not scale the per-pixel value.
TEST(AlphaBlend, SixteenBitPerPixelCopiesAtSixtyThree) {
  CQimba565Bitmap dst, src;
  ASSERT_TRUE(dst.CreateDIB(3, 1));
  ASSERT_TRUE(src.CreateDIB(3, 1));
  for (int x = 0; x < 3; ++x) {
    *Pixel16(dst, x, 0) = 0x1234;
    *Pixel16(src, x, 0) = 0x4321;
  }
  ASSERT_TRUE(src.SetPerPixelAlpha(TRUE));
  src.GetData()->pAlphaBits[0] = 63;
  src.GetData()->pAlphaBits[1] = 0;
  ASSERT_TRUE(dst.AlphaBlend(0, 0, 3, 1, &src, 0, 0, Blend(0, AC_SRC_ALPHA)));
  EXPECT_EQ(0x4321, *Pixel16(dst, 0, 0));
  EXPECT_EQ(0x1234, *Pixel16(dst, 1, 0));
}

// Comparing the whole list checks that each of the first four refusals logs exactly one message.
// AC_SRC_ALPHA is refused because src has not been given per-pixel alpha.
TEST(AlphaBlend, ArgumentChecksAndMessages) {
  CQimba32Bitmap dst, src, empty;
  Fill32(dst, 2, 2, 0);
  Fill32(src, 2, 2, 0);
  CQimba565Bitmap src16;
  ASSERT_TRUE(src16.CreateDIB(2, 2));
  qtest::LogCapture log;
  EXPECT_FALSE(empty.AlphaBlend(0, 0, 2, 2, &src, 0, 0, Blend(128)));
  EXPECT_FALSE(dst.AlphaBlend(0, 0, 2, 2, NULL, 0, 0, Blend(128)));
  EXPECT_FALSE(dst.AlphaBlend(0, 0, 2, 2, &empty, 0, 0, Blend(128)));
  EXPECT_FALSE(dst.AlphaBlend(0, 0, 2, 2, &src, 0, 0, Blend(128, AC_SRC_ALPHA)));
  EXPECT_EQ((std::vector<std::string>{
                "CQimbaGenericBitmap::AlphaBlend, IsLoaded() return FALSE",
                "CQimbaGenericBitmap::AlphaBlend, pSrcBmp is NULL",
                "CQimbaGenericBitmap::AlphaBlend, pSrcBmp->IsLoaded() return FALSE",
                "CQimbaGenericBitmap::AlphaBlend, Invalid argument:use AC_SRC_ALPHA but "
                "pSrcBmp->HasPerPixelAlpha() return FALSE"}),
            log.Messages());
  // A source of the wrong depth fails differently: it goes through a check that also breaks, so
  // the catcher must exist before the call. Standard error is captured around it.
  qtest::BreakCatcher breaks;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(dst.AlphaBlend(0, 0, 2, 2, &src16, 0, 0, Blend(128)));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(1, breaks.Count());
  EXPECT_EQ("CQimba32Bitmap::AlphaBlend,check(32 == pSrcBmp->GetBitsPixel())fail", log.Messages().back());
}

TEST(AlphaBlend, OutsideChangesNothingAndSharedBlocksFork) {
  CQimba32Bitmap dst, src;
  Fill32(dst, 4, 4, 0x00102030);
  Fill32(src, 4, 4, 0x00FFFFFF);
  // The copy shares dst's pixel block, so comparing the two GetData() pointers shows whether a
  // call has forked it.
  CQimba32Bitmap copy(dst);
  EXPECT_TRUE(dst.AlphaBlend(10, 10, 3, 3, &src, 0, 0, Blend(128)));
  // The rectangle ends at x = -0x7FFFFFF0 + 0x7FFFFFFF = 15 and so seems to cover dst, but the
  // source's four columns would all land far to the left. Clipping must respect the source's size
  // too, without overflowing.
  EXPECT_TRUE(dst.AlphaBlend(-0x7FFFFFF0, 0, 0x7FFFFFFF, 3, &src, 0, 0, Blend(128)));
  EXPECT_EQ(dst.GetData(), copy.GetData());  // nothing to draw: no fork
  // The 5 by 5 rectangle is cut to the 2 by 2 corner that lies inside dst. Real drawing forks the
  // block, so copy keeps its old pixels.
  EXPECT_TRUE(dst.AlphaBlend(2, 2, 5, 5, &src, 0, 0, Blend(255)));
  EXPECT_NE(dst.GetData(), copy.GetData());
  EXPECT_EQ(0x00FFFFFFu, *Pixel32(dst, 3, 3));
  EXPECT_EQ(0x00102030u, *Pixel32(dst, 1, 3));
  EXPECT_EQ(0x00102030u, *Pixel32(copy, 3, 3));
}

// The whole-image pass and the row-by-row pass give the same pixels.
TEST(AlphaBlend, WholeImageEqualsRowsAtBothDepths) {
  // A fixed seed gives the same pixels on each run, so a failure can be repeated.
  std::mt19937 rng(5);
  for (int nBits : {16, 32}) {
    for (BYTE bFormat : {(BYTE)AC_SRC_OVER, (BYTE)AC_SRC_ALPHA}) {
      for (int nAlpha : {0, 60, 128, 190, 250, 77}) {
        CQimbaGenericBitmap* d1 = QimbaCreateBitmapObject(nBits);
        CQimbaGenericBitmap* s = QimbaCreateBitmapObject(nBits);
        ASSERT_TRUE(d1->CreateDIB(7, 5));
        ASSERT_TRUE(s->CreateDIB(7, 5));
        ASSERT_TRUE(s->SetPerPixelAlpha(TRUE));
        // Source colours are random and not limited by their alpha, so sums beyond a channel's
        // range are exercised as well.
        for (int i = 0; i < d1->GetTotalSize(); ++i) {
          d1->GetData()->pBmpBits[i] = (BYTE)rng();
          s->GetData()->pBmpBits[i] = (BYTE)rng();
        }
        // Rows of 7 pixels are stored as 8, hence 8 * 5 entries; the remainder keeps each alpha
        // within 0 to 63.
        if (nBits == 16)
          for (int i = 0; i < 8 * 5; ++i) s->GetData()->pAlphaBits[i] = (BYTE)(rng() % 64);
        CQimbaGenericBitmap* d2 = NULL;
        // The copy is taken before any blending, so both passes start from the same pixels.
        ASSERT_TRUE(d1->MakeACopy(&d2));
        ASSERT_TRUE(d1->AlphaBlend(0, 0, 7, 5, s, 0, 0, Blend(nAlpha, bFormat)));
        for (int y = 0; y < 5; ++y) ASSERT_TRUE(d2->AlphaBlend(0, y, 7, 1, s, 0, y, Blend(nAlpha, bFormat)));
        // Padding pixels of odd 16-bit rows may differ; compare the image.
        for (int y = 0; y < 5; ++y)
          for (int x = 0; x < 7; ++x) {
            if (nBits == 16) ASSERT_EQ(*Pixel16(*d1, x, y), *Pixel16(*d2, x, y));
            else ASSERT_EQ(*Pixel32(*d1, x, y), *Pixel32(*d2, x, y));
          }
        delete d1;
        delete d2;
        delete s;
      }
    }
  }
}

TEST(MixColor, RedAtFullAlphaAndChecks) {
  CQimba32Bitmap b32;
  Fill32(b32, 3, 3, 0x7F123456);
  // The colour is a COLORREF with red in the low byte, while a 32-bit pixel holds red in bits 16
  // to 23: 0x0000FF comes out as 0xFF0000, below the kept top byte 0x7F.
  ASSERT_TRUE(b32.MixColor(0, 0, 3, 3, 0x0000FF, 255));
  EXPECT_EQ(0x7FFF0000u, *Pixel32(b32, 2, 2));
  CQimba565Bitmap b16;
  ASSERT_TRUE(b16.CreateDIB(3, 3));
  ASSERT_TRUE(b16.MixColor(1, 1, 1, 1, 0x0000FF, 255));
  EXPECT_EQ(0xF800, *Pixel16(b16, 1, 1));
  EXPECT_EQ(0, *Pixel16(b16, 0, 0));
  // A rectangle wholly outside the image counts as success, whereas an alpha of 256, one past the
  // range, is refused.
  EXPECT_TRUE(b16.MixColor(5, 5, 2, 2, 0x0000FF, 255));
  qtest::BreakCatcher breaks;
  qtest::LogCapture log;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(b16.MixColor(0, 0, 1, 1, 0, 256));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ("CQimba565Bitmap::MixColor,check(((nAlpha >= 0) && (nAlpha <= 255)))fail", log.Messages().back());
}

TEST(Rotate, QuarterTurnOfThreeByTwo) {
  CQimba32Bitmap src;
  ASSERT_TRUE(src.CreateDIB(3, 2));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) *Pixel32(src, x, y) = 0x80000000u | (DWORD)(x + 10 * y);
  ASSERT_TRUE(src.SetTransColor(TRUE, 5));
  CQimbaGenericBitmap* pRot = NULL;
  // The turn is clockwise: rows 0 1 2 and 10 11 12 become 10 0, 11 1 and 12 2. The result is a new
  // object that the caller deletes, and it does not inherit the transparent colour.
  ASSERT_TRUE(src.Rotate(1, &pRot));
  ASSERT_NE(nullptr, pRot);
  EXPECT_TRUE(pRot->IsKindOf(TEXT("CQimba32Bitmap")));
  EXPECT_EQ(2, pRot->GetWidth());
  EXPECT_EQ(3, pRot->GetHeight());
  EXPECT_EQ(0x80000000u, *Pixel32(*pRot, 1, 0));  // top-right is the source's top-left
  EXPECT_FALSE(pRot->GetTransColor(NULL));
  delete pRot;
}

TEST(Rotate, SixteenBitOddWidthAndBadArguments) {
  CQimba565Bitmap src;
  ASSERT_TRUE(src.CreateDIB(3, 1));
  for (int x = 0; x < 3; ++x) *Pixel16(src, x, 0) = (WORD)(x + 1);
  *Pixel16(src, 3, 0) = 0xBEEF;  // the padding pixel is never read
  ASSERT_TRUE(src.SetPerPixelAlpha(TRUE));
  CQimbaGenericBitmap* pRot = NULL;
  // A half turn makes 1 2 3 into 3 2 1. Mirroring the stored row of four instead would bring
  // 0xBEEF to the front.
  ASSERT_TRUE(src.Rotate(2, &pRot));
  EXPECT_EQ(3, *Pixel16(*pRot, 0, 0));
  EXPECT_EQ(1, *Pixel16(*pRot, 2, 0));
  EXPECT_EQ(0, *Pixel16(*pRot, 3, 0));
  EXPECT_FALSE(pRot->HasPerPixelAlpha());
  qtest::LogCapture log;
  // A non-NULL output pointer only earns a warning: the call succeeds and overwrites it. pRot
  // still holds the first result, so both can be deleted.
  CQimbaGenericBitmap* pRot2 = pRot;
  ASSERT_TRUE(src.Rotate(3, &pRot2));
  EXPECT_EQ("CQimba565Bitmap::Rotate, *ppRotatedBmp should be NULL to prevent possible memory leak",
            log.Messages().back());
  delete pRot2;
  delete pRot;
  pRot = NULL;
  EXPECT_FALSE(src.Rotate(4, &pRot));
  EXPECT_EQ("CQimba565Bitmap::Rotate, eAngle is Invalid", log.Messages().back());
}

TEST(Hue, RedTurnsGreenAndRangeIsChecked) {
  CQimba32Bitmap b32;
  Fill32(b32, 2, 2, 0x11FF0000);
  // The sharing copy must stay red when the hue of b32 changes.
  CQimba32Bitmap shared(b32);
  ASSERT_TRUE(b32.SetHSLOffsetHue(120));
  EXPECT_EQ(0x1100FF00u, *Pixel32(b32, 0, 0));
  EXPECT_EQ(0x11FF0000u, *Pixel32(shared, 0, 0));
  CQimba565Bitmap b16;
  ASSERT_TRUE(b16.CreateDIB(1, 1));
  *Pixel16(b16, 0, 0) = 0xF800;
  ASSERT_TRUE(b16.SetHSLOffsetHue(120));
  // Full red is 31 in five bits and becomes 62 in green's six bits, not the maximum 63.
  EXPECT_EQ(62 << 5, *Pixel16(b16, 0, 0));
  EXPECT_TRUE(b16.SetHSLOffsetHue(0));
  qtest::BreakCatcher breaks;
  qtest::LogCapture log;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(b16.SetHSLOffsetHue(181));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ("CQimbaGenericBitmap::SetHSLOffsetHue,check(nOffsetHue <= 180)fail", log.Messages().back());
}

TEST(GreyAndPremultiply, Values) {
  CQimba32Bitmap b;
  Fill32(b, 2, 1, 0x33FF0000);
  ASSERT_TRUE(b.SetGray());
  // Grey is 127, half of 255 rounded down: it fits the midpoint of the largest and smallest
  // channel, not the mean of the three, 85.
  EXPECT_EQ(0x337F7F7Fu, *Pixel32(b, 1, 0));
  Fill32(b, 2, 1, 0x80FF8040);
  EXPECT_FALSE(b.HasPerPixelAlpha());
  ASSERT_TRUE(b.PreMulAlpha());
  // With alpha 0x80 each channel is halved and rounded down: 0xFF to 0x7F, 0x80 to 0x40, 0x40 to
  // 0x20. The call also turns per-pixel alpha on.
  EXPECT_EQ(0x807F4020u, *Pixel32(b, 0, 0));
  EXPECT_TRUE(b.HasPerPixelAlpha());
  CQimba32Bitmap empty;
  qtest::LogCapture log;
  EXPECT_FALSE(empty.SetGray());
  EXPECT_FALSE(empty.PreMulAlpha());
  EXPECT_EQ((std::vector<std::string>{"CQimbaGenericBitmap::SetGray,IsLoaded() return FALSE",
                                      "CQimba32Bitmap::PreMulAlpha, IsLoaded() return FALSE"}),
            log.Messages());
}

}  // namespace
