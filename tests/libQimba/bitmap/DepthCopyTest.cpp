// A bitmap's copy in the other depth: made once, kept while the bitmap lives,
// made again when the bitmap's pixels change.
#include <gtest/gtest.h>

#include <memory>

#include <windows.h>

#include "QimbaGenericBitmap.h"

namespace {

using BmpPtr = std::unique_ptr<CQimbaGenericBitmap>;

BmpPtr Filled(int nBits, COLORREF cr) {
  BmpPtr p(QimbaCreateBitmapObject(nBits));
  EXPECT_TRUE(p->CreateDIB(3, 2));
  EXPECT_TRUE(p->FillColor(cr, NULL));
  return p;
}

// The first pixel of the bottom row, without a 32-bit pixel's alpha byte.
DWORD FirstPixel(CQimbaGenericBitmap* p) {
  const BYTE* pBits = p->GetData()->pBmpBits;
  if (16 == p->GetBitsPixel()) return pBits[0] | (pBits[1] << 8);
  return (pBits[0] | (pBits[1] << 8) | (pBits[2] << 16));
}

TEST(DepthCopy, IsMadeOnceAndKeptWhileThePixelsStay) {
  for (int nBits : {16, 32}) {
    const int nOther = 16 == nBits ? 32 : 16;
    BmpPtr pBmp = Filled(nBits, RGB(255, 0, 0));
    BOOL bFirst = FALSE;
    CQimbaGenericBitmap* pCopy = pBmp->GetDepthCopy(nOther, &bFirst);
    ASSERT_NE(nullptr, pCopy);
    EXPECT_TRUE(bFirst);
    EXPECT_EQ(nOther, pCopy->GetBitsPixel());
    EXPECT_EQ(3, pCopy->GetWidth());
    EXPECT_EQ(2, pCopy->GetHeight());
    EXPECT_EQ(16 == nOther ? 0xF800u : 0xFF0000u, FirstPixel(pCopy));
    EXPECT_EQ(pCopy, pBmp->GetDepthCopy(nOther, &bFirst));
    EXPECT_FALSE(bFirst);

    // Changed pixels: the copy follows, without counting as a first copy.
    ASSERT_TRUE(pBmp->FillColor(RGB(0, 0, 255), NULL));
    CQimbaGenericBitmap* pNew = pBmp->GetDepthCopy(nOther, &bFirst);
    ASSERT_NE(nullptr, pNew);
    EXPECT_FALSE(bFirst);
    EXPECT_EQ(16 == nOther ? 0x001Fu : 0x0000FFu, FirstPixel(pNew));
    // The bitmap itself is untouched by all this.
    EXPECT_EQ(nBits, pBmp->GetBitsPixel());
  }
}

TEST(DepthCopy, CarriesTheAlphaAttributes) {
  BmpPtr p565 = Filled(16, RGB(255, 255, 255));
  ASSERT_TRUE(p565->SetPerPixelAlpha(TRUE));
  p565->GetData()->pAlphaBits[0] = 63;
  ASSERT_TRUE(p565->SetConstantAlpha(TRUE, 90));
  CQimbaGenericBitmap* p32 = p565->GetDepthCopy(32, NULL);
  ASSERT_NE(nullptr, p32);
  EXPECT_TRUE(p32->HasPerPixelAlpha());
  int nAlpha = 0;
  EXPECT_TRUE(p32->GetConstantAlpha(&nAlpha));
  EXPECT_EQ(90, nAlpha);
  // Alpha 63 is opaque: 255; the others 0, their colours premultiplied to 0 or 1.
  const BYTE* pBits = p32->GetData()->pBmpBits;
  EXPECT_EQ(255, pBits[3]);
  EXPECT_EQ(0, pBits[7]);
  EXPECT_LE(pBits[4], 1);
}

TEST(DepthCopy, IsNoneForTheOwnDepthAnUnknownDepthOrAnEmptyBitmap) {
  BmpPtr pBmp = Filled(16, RGB(1, 2, 3));
  EXPECT_EQ(nullptr, pBmp->GetDepthCopy(16, NULL));
  EXPECT_EQ(nullptr, pBmp->GetDepthCopy(24, NULL));
  BmpPtr pEmpty(QimbaCreateBitmapObject(32));
  EXPECT_EQ(nullptr, pEmpty->GetDepthCopy(16, NULL));
}

}  // namespace
