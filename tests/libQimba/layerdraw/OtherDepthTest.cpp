// A background image of the other depth than the window's: blended from its
// converted copy, with one warning, instead of ending in a failed check.
#include "DrawFixture.h"

#include "support/BreakCatcher.h"

namespace layerdraw {
namespace {

int OtherDepth(int nBits) { return 16 == nBits ? 32 : 16; }

// Three pixels of the other depth: opaque, transparent and half covering,
// premultiplied; and what each leaves on a white window of this depth.
struct AlphaPixels {
  DWORD adwPixels[3];
  BYTE abAlpha[3];  // the 16-bit source's alpha array
  DWORD adwResults[3];
};

BmpPtr AlphaSource(int nBits, const AlphaPixels& px) {
  BmpPtr p = NewBmp(nBits, 3, 1, RGB(0, 0, 0));
  for (int x = 0; x < 3; ++x) SetRaw(*p, x, 0, px.adwPixels[x]);
  EXPECT_TRUE(p->SetPerPixelAlpha(TRUE));
  if (16 == nBits) {
    for (int x = 0; x < 3; ++x) p->GetData()->pAlphaBits[x] = px.abAlpha[x];
  }
  return p;
}

TEST_P(DrawTest, PerPixelAlphaOfTheOtherDepthIsBlendedConvertedWithOneWarning) {
  // 16-bit red, nothing, and red at alpha 32 (premultiplied to 15 of 31) onto
  // 32 bits: 255; white as the 32-bit blend leaves it under alpha 0 (254);
  // and 124 + 123 for red over white.
  const AlphaPixels k16On32 = {{0xF800, 0x0000, 0x7800}, {63, 0, 32}, {0xFF0000, 0xFEFEFE, 0xF77C7C}};
  // 32-bit blue, nothing, and red at alpha 128 onto 16 bits.
  const AlphaPixels k32On16 = {{0xFF0000FF, 0x00000000, 0x80800000}, {0, 0, 0}, {0x001F, 0xFFFF, 0xFBCF}};
  const AlphaPixels& px = 32 == Bits() ? k16On32 : k32On16;
  BmpPtr pSource = AlphaSource(OtherDepth(Bits()), px);
  AddItem(OwnItems(), pSource.get());

  qtest::BreakCatcher breaks;
  Draw();
  EXPECT_EQ(0, breaks.Count());
  for (int x = 0; x < 3; ++x) EXPECT_EQ(px.adwResults[x], Raw(*m_pWnd, kLayerRect.left + x, kLayerRect.top)) << x;
  // The copy is kept: drawn again, the same result and no second warning.
  m_pWnd->FillColor(kWhite, NULL);
  Draw();
  for (int x = 0; x < 3; ++x) EXPECT_EQ(px.adwResults[x], Raw(*m_pWnd, kLayerRect.left + x, kLayerRect.top)) << x;
  const std::string strWarning = "bitmap (set by the application) is " + std::to_string(OtherDepth(Bits())) +
                                 "-bit, the window " + std::to_string(Bits()) + "-bit: drawn converted; make the skin " +
                                 std::to_string(Bits()) + "-bit";
  EXPECT_EQ(std::vector<std::string>{strWarning}, m_log.NewMessages());
  EXPECT_NE(std::string::npos, m_log.Lines().back().find("warning: " + strWarning));
}

// Constant alpha blends too; the result is that of the same image made in the
// window's depth by the bitmap operations.
TEST_P(DrawTest, ConstantAlphaOfTheOtherDepthIsBlendedConverted) {
  BmpPtr pSource = NewBmp(OtherDepth(Bits()), 4, 2, RGB(255, 0, 0));
  ASSERT_TRUE(pSource->SetConstantAlpha(TRUE, 100));
  AddItem(OwnItems(), pSource.get());
  BmpPtr pSame = NewBmp(Bits(), 4, 2, RGB(255, 0, 0));

  qtest::BreakCatcher breaks;
  Draw();
  EXPECT_EQ(0, breaks.Count());
  BLENDFUNCTION blend = {AC_SRC_OVER, 0, 100, 0};
  ASSERT_TRUE(m_pExpected->AlphaBlend(kLayerRect.left, kLayerRect.top, 4, 2, pSame.get(), 0, 0, blend));
  EXPECT_EQ("", Diff());
  EXPECT_EQ(1u, m_log.NewMessages().size());
}

// Without blending the image was always drawn across depths as it is.
TEST_P(DrawTest, AnOpaqueImageOfTheOtherDepthIsDrawnAsBeforeWithoutWarning) {
  BmpPtr pSource = NewBmp(OtherDepth(Bits()), 4, 2, RGB(0, 255, 0));
  AddItem(OwnItems(), pSource.get());
  Draw();
  ASSERT_TRUE(m_pExpected->StretchBlt(kLayerRect.left, kLayerRect.top, 4, 2, pSource.get(), 0, 0, 4, 2, SRCCOPY));
  EXPECT_EQ("", Diff());
  EXPECT_TRUE(m_log.NewMessages().empty());
}

}  // namespace
}  // namespace layerdraw
