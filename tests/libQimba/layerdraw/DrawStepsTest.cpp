// OnDraw and its steps: background colour, text, the mix-colour filter, the
// alpha filter through the private bitmap, and the order of the steps.
#include <windows.h>

#include <vector>

#include "DrawFixture.h"
#include "QimbaAlphaFilterCtrl.h"
#include "QimbaDrawTextCtrl.h"
#include "QimbaFontCtrl.h"
#include "QimbaLayerData.h"
#include "QimbaMixColorFilterCtrl.h"
#include "support/BreakCatcher.h"

namespace layerdraw {
namespace {

// The expected bitmap stays white through the first two passes, so an empty difference there means
// the layer left the window untouched. Each pass draws onto the same window bitmap, which is why
// the passes that paint nothing come first.
TEST_P(DrawTest, BackgroundColourFillsTheWindowRectangleOnly) {
  CQimbaBgColorCtrl* pBg = m_pLayer->GetStyle()->GetBgColorCtrl();
  Draw();
  EXPECT_EQ("", Diff()) << "no colour";
  pBg->SetColor(RGB(255, 0, 0));
  pBg->SetTransparent(TRUE);
  Draw();
  EXPECT_EQ("", Diff()) << "transparent";
  // Setting the colour again has to end the transparent state by itself: SetTransparent(FALSE) is
  // not called, yet the next pass is expected to paint.
  pBg->SetColor(RGB(255, 0, 0));
  Draw();
  m_pExpected->FillColor(RGB(255, 0, 0), &kLayerRect);
  EXPECT_EQ("", Diff());
  EXPECT_TRUE(m_log.NewMessages().empty());
}

TEST_P(DrawTest, MixColourFilterMixesTheWindowRectangle) {
  m_pLayer->GetStyle()->GetBgColorCtrl()->SetColor(RGB(255, 0, 0));
  m_pLayer->GetStyle()->GetMixColorFilterCtrl()->SetFilter(TRUE, RGB(0, 0, 255), 100);
  Draw();
  m_pExpected->FillColor(RGB(255, 0, 0), &kLayerRect);
  // MixColor takes a position and a size, whereas kLayerRect holds edges: 14 - 2 gives the width
  // 12 and 7 - 1 the height 6.
  ASSERT_TRUE(m_pExpected->MixColor(2, 1, 12, 6, RGB(0, 0, 255), 100));
  EXPECT_EQ("", Diff());
  // Two bitmaps on which the mix changed nothing would also compare equal. Comparing one mixed
  // pixel with plain red of the same depth rules that out.
  EXPECT_NE(Raw(*m_pExpected, 2, 1), Raw(*NewBmp(Bits(), 1, 1, RGB(255, 0, 0)), 0, 0));
}

TEST_P(DrawTest, FailedMixIsLoggedWithItsRectangle) {
  m_pLayer->GetStyle()->GetMixColorFilterCtrl()->SetFilter(TRUE, RGB(0, 0, 255), 100);
  // CreateDIB is not called on this bitmap, so it has no pixels to mix and the filter step must
  // fail.
  BmpPtr pEmpty(QimbaCreateBitmapObject(Bits()));
  m_pLayer->OnDraw(pEmpty.get(), RECT{0, 0, 16, 8});
  std::vector<std::string> lines = m_log.NewMessages();
  // The line has to match in full, exactly once. Other logged lines are tolerated, since just this
  // one is counted. The rectangle is logged as x, y, width and height, not as edges.
  EXPECT_EQ(1, std::count(lines.begin(), lines.end(), std::string("MixColor failed, the the rect is (2, 1, 12, 6)")))
      << ::testing::PrintToString(lines);
}

// Text drawn the way the layer is expected to: a memory DC on the bitmap's
// section, transparent background, the colour, the font and the format.
void ReferenceText(CQimbaGenericBitmap& bmp, const WCHAR* pText, RECT rc, HFONT hFont, COLORREF crText,
                   UINT nFormat) {
  HDC hdc = CreateCompatibleDC(NULL);
  HGDIOBJ hOldBmp = SelectObject(hdc, bmp.GetHBitmap(NULL));
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, crText);
  HGDIOBJ hOldFont = SelectObject(hdc, hFont);
  DrawTextW(hdc, pText, (int)wcslen(pText), &rc, nFormat);
  // The old font and bitmap go back before the DC is deleted, because GDI objects must not be
  // deleted while selected and the callers delete hFont right after this returns. UnLock comes
  // last, when nothing draws on the section any more.
  SelectObject(hdc, hOldFont);
  SelectObject(hdc, hOldBmp);
  DeleteDC(hdc);
  bmp.UnLock();
}

// White is read from a 1 x 1 bitmap of the same depth, because its raw value depends on the depth:
// at 32 bits it is 0xFFFFFF once Raw has masked the alpha byte.
bool AllWhite(CQimbaGenericBitmap& bmp) {
  const DWORD dwWhite = Raw(*NewBmp(bmp.GetBitsPixel(), 1, 1, kWhite), 0, 0);
  for (int y = 0; y < bmp.GetHeight(); ++y)
    for (int x = 0; x < bmp.GetWidth(); ++x)
      if (Raw(bmp, x, y) != dwWhite) return false;
  return true;
}

TEST_P(DrawTest, TextIsDrawnWithTheStylesFontColourRectangleAndFormat) {
  LOGFONTW lf = {};
  lf.lfHeight = -9;
  lf.lfWeight = FW_BOLD;
  wcscpy(lf.lfFaceName, TEXT("DejaVu Sans"));
  CQimbaStyle* pStyle = m_pLayer->GetStyle();
  pStyle->GetFontCtrl()->SetFont(lf);
  pStyle->SetTextColor(RGB(255, 0, 0));
  // The rectangle sticks out of the 12 x 6 layer at the top and the right. Cut to the layer it is
  // (1, 0, 12, 5), and moved by the layer's origin (2, 1) it becomes (3, 1, 14, 6), which the
  // reference text uses.
  const RECT rcText = {1, -1, 30, 5};
  pStyle->GetDrawTextCtrl()->SetRect(&rcText);
  // DT_BOTTOM ties the text to the rectangle's lower edge and works only together with
  // DT_SINGLELINE.
  pStyle->GetDrawTextCtrl()->SetFormat(DT_LEFT | DT_BOTTOM | DT_SINGLELINE);
  m_pLayer->SetText(TEXT("Wg"));
  Draw();
  HFONT hFont = CreateFontIndirectW(&lf);
  // The text rectangle is cut to the layer, then moved into the window.
  ReferenceText(*m_pExpected, TEXT("Wg"), RECT{3, 1, 14, 6}, hFont, RGB(255, 0, 0),
                DT_LEFT | DT_BOTTOM | DT_SINGLELINE);
  DeleteObject(hFont);
  EXPECT_EQ("", Diff());
  // Guards against a false match in which neither bitmap received any text.
  EXPECT_FALSE(AllWhite(*m_pWnd));
  // Drawing text goes through a DC on the window bitmap, and the pass must not leave that bitmap
  // locked.
  EXPECT_FALSE(m_pWnd->IsLock());
  EXPECT_TRUE(m_log.NewMessages().empty());
}

// A style without a font of its own gets the system font from its font handle,
// so the layer's own fallback stays unused and silent.
TEST_P(DrawTest, TextWithoutAFontIsDrawnWithTheSystemFont) {
  m_pLayer->SetText(TEXT("H"));
  Draw();
  EXPECT_TRUE(m_log.NewMessages().empty());
  LOGFONTW lf;
  // The reference font is built from the stock font's own description. GetObjectW returns 0 on
  // failure, and lf would then be uninitialised, so the test stops here.
  ASSERT_NE(0, GetObjectW(GetStockObject(SYSTEM_FONT), sizeof(lf), &lf));
  HFONT hFont = CreateFontIndirectW(&lf);
  // With no text rectangle, colour or format set, the text is expected in black over the whole
  // layer with the default format.
  ReferenceText(*m_pExpected, TEXT("H"), kLayerRect, hFont, RGB(0, 0, 0), QIMBA_DRAWTEXT_DEFAULT_FORMAT);
  DeleteObject(hFont);
  EXPECT_EQ("", Diff());
  EXPECT_FALSE(AllWhite(*m_pWnd));
}

TEST_P(DrawTest, EmptyTextOrTextOutsideTheLayerDrawsNothing) {
  Draw();
  // The left edge 12 is the first column past the 12-wide layer, so the cut rectangle is empty
  // although its rows overlap the layer. The pass before this one covers the empty text, and one
  // comparison at the end judges both.
  const RECT rcOutside = {12, 0, 20, 6};
  m_pLayer->GetStyle()->GetDrawTextCtrl()->SetRect(&rcOutside);
  m_pLayer->SetText(TEXT("H"));
  Draw();
  EXPECT_EQ("", Diff());
  EXPECT_TRUE(m_log.NewMessages().empty());
}

TEST_P(DrawTest, AlphaFilterPaintsThePrivateBitmapAndBlendsOnlyTheDrawRectangle) {
  CQimbaStyle* pStyle = m_pLayer->GetStyle();
  pStyle->GetBgColorCtrl()->SetColor(RGB(255, 0, 0));
  pStyle->GetAlphaFilterCtrl()->SetFilter(TRUE, 128);
  pStyle->GetMixColorFilterCtrl()->SetFilter(TRUE, RGB(0, 0, 255), 60);
  BmpPtr pImage = Pattern(Bits(), 3, 2);
  const RECT rcDst = {1, 1, 4, 3};
  // The destination is in layer coordinates and has the image's own size, 3 x 2, so no scaling
  // takes part in the comparison.
  AddItem(OwnItems(), pImage.get())->SetDstRect(&rcDst);
  Draw(RECT{4, 2, 10, 5});

  // The private bitmap holds the whole layer in client coordinates.
  CQimbaGenericBitmap* pLayerBmp = m_pLayer->GetData()->m_pLayerBitmap;
  ASSERT_NE(nullptr, pLayerBmp);
  EXPECT_EQ(Bits(), pLayerBmp->GetBitsPixel());
  // The reference repeats the layer's order at origin (0, 0): colour, image, then the mix over all
  // 12 x 6 pixels. It covers the whole layer although the pass asked for a part of it.
  BmpPtr pPrivate = NewBmp(Bits(), 12, 6, RGB(255, 0, 0));
  pPrivate->BitBlt(1, 1, 3, 2, pImage.get(), 0, 0, SRCCOPY);
  pPrivate->MixColor(0, 0, 12, 6, RGB(0, 0, 255), 60);
  EXPECT_EQ("", FirstDifference(*pLayerBmp, *pPrivate));

  // The source offset is the drawn corner less the layer's origin: (4, 2) - (2, 1) = (2, 1). The
  // size is 10 - 4 = 6 by 5 - 2 = 3. The 128 is the constant alpha, and the last 0 means no
  // per-pixel alpha.
  ASSERT_TRUE(m_pExpected->AlphaBlend(4, 2, 6, 3, pPrivate.get(), 2, 1, BLENDFUNCTION{0, 0, 128, 0}));
  EXPECT_EQ("", Diff());
  EXPECT_TRUE(m_log.NewMessages().empty());

  // Kept while the size stays; made again when it changes.
  const void* pBits = pLayerBmp->GetData()->pBmpBits;
  // This pass blends over an already blended window, so the window's pixels are not compared
  // again, just the identity of the bitmap object and its bits.
  Draw(RECT{4, 2, 10, 5});
  EXPECT_EQ(pLayerBmp, m_pLayer->GetData()->m_pLayerBitmap);
  EXPECT_EQ(pBits, pLayerBmp->GetData()->pBmpBits);
  Place(m_pLayer, RECT{0, 0, 5, 3});
  Draw(RECT{0, 0, 5, 3});
  // The pointer from before the resize is still used, so the layer must keep the same bitmap
  // object and give it a new section.
  EXPECT_EQ(5, pLayerBmp->GetWidth());
  EXPECT_EQ(3, pLayerBmp->GetHeight());
}

TEST_P(DrawTest, FailedAlphaFilterIsLogged) {
  m_pLayer->GetStyle()->GetAlphaFilterCtrl()->SetFilter(TRUE, 128);
  // A target without pixels makes the final blend fail, whatever was painted into the private
  // bitmap.
  BmpPtr pEmpty(QimbaCreateBitmapObject(Bits()));
  m_pLayer->OnDraw(pEmpty.get(), RECT{0, 0, 16, 8});
  std::vector<std::string> lines = m_log.NewMessages();
  EXPECT_EQ(1, std::count(lines.begin(), lines.end(), std::string("In CQimbaLayer::OnDraw, draw alpha filter failed")))
      << ::testing::PrintToString(lines);
}

// A layer that records the steps it is asked to draw, then draws them.
class CStepRecorder : public CQimbaLayer {
 public:
  // The bitmap pointer is kept for comparing identity and is not owned.
  struct Step {
    char cName;
    CQimbaGenericBitmap* pBitmap;
    BOOL bToLayerBmp;
  };
  // The step is recorded before the base class draws, so the order of m_steps is the order of the
  // calls.
  void OnDrawBackGround(CQimbaGenericBitmap* p, BOOL b) override {
    Record('b', p, b), CQimbaLayer::OnDrawBackGround(p, b);
  }
  void OnDrawBgImgs(CQimbaGenericBitmap* p, BOOL b) override { Record('i', p, b), CQimbaLayer::OnDrawBgImgs(p, b); }
  void OnDrawText(CQimbaGenericBitmap* p, BOOL b) override { Record('t', p, b), CQimbaLayer::OnDrawText(p, b); }
  // Unlike the other overrides, this one records without calling the base class.
  void OnDrawExtra(CQimbaGenericBitmap* p, BOOL b) override { Record('e', p, b); }
  void Record(char c, CQimbaGenericBitmap* p, BOOL b) { m_steps.push_back({c, p, b}); }
  std::string Names() const {
    std::string str;
    for (const Step& s : m_steps) str += s.cName;
    return str;
  }
  std::vector<Step> m_steps;
};

TEST_P(DrawTest, StepsRunInOrderOnTheWindowOrThePrivateBitmap) {
  CStepRecorder* pLayer = new CStepRecorder;
  // The control is set before the layer joins the dialog's tree.
  pLayer->SetLayerCtrl(&m_host);
  ASSERT_TRUE(m_pDlg->AppendChild(pLayer));
  Place(pLayer, kLayerRect);
  pLayer->OnDraw(m_pWnd.get(), RECT{0, 0, 16, 8});
  EXPECT_EQ("bite", pLayer->Names());
  for (const CStepRecorder::Step& s : pLayer->m_steps) {
    EXPECT_EQ(m_pWnd.get(), s.pBitmap);
    EXPECT_FALSE(s.bToLayerBmp);
  }
  // Emptied so that the second pass is judged by its own steps; otherwise the names would read
  // "bitebite".
  pLayer->m_steps.clear();
  // Even at alpha 255, where the blend is fully opaque, the steps must go through the private
  // bitmap.
  pLayer->GetStyle()->GetAlphaFilterCtrl()->SetFilter(TRUE, 255);
  pLayer->OnDraw(m_pWnd.get(), RECT{0, 0, 16, 8});
  EXPECT_EQ("bite", pLayer->Names());
  for (const CStepRecorder::Step& s : pLayer->m_steps) {
    EXPECT_EQ(pLayer->GetData()->m_pLayerBitmap, s.pBitmap);
    EXPECT_TRUE(s.bToLayerBmp);
  }
}

// Each step paints over the one before: colour, image, text, then the mix.
TEST_P(DrawTest, LaterStepsPaintOverEarlierOnes) {
  CQimbaStyle* pStyle = m_pLayer->GetStyle();
  pStyle->GetBgColorCtrl()->SetColor(RGB(0, 255, 0));
  // The image is as large as the layer, so any background colour showing through would mean the
  // steps ran in the wrong order.
  BmpPtr pImage = Pattern(Bits(), 12, 6);
  AddItem(OwnItems(), pImage.get());
  LOGFONTW lf = {};
  lf.lfHeight = -8;
  wcscpy(lf.lfFaceName, TEXT("DejaVu Sans"));
  pStyle->GetFontCtrl()->SetFont(lf);
  pStyle->SetTextColor(RGB(255, 255, 255));
  m_pLayer->SetText(TEXT("II"));
  pStyle->GetMixColorFilterCtrl()->SetFilter(TRUE, RGB(255, 0, 0), 90);
  Draw();
  m_pExpected->FillColor(RGB(0, 255, 0), &kLayerRect);
  m_pExpected->BitBlt(2, 1, 12, 6, pImage.get(), 0, 0, SRCCOPY);
  HFONT hFont = CreateFontIndirectW(&lf);
  ReferenceText(*m_pExpected, TEXT("II"), kLayerRect, hFont, RGB(255, 255, 255), QIMBA_DRAWTEXT_DEFAULT_FORMAT);
  DeleteObject(hFont);
  // The mix comes after the reference text, so the white letters are tinted as well. Mixing
  // earlier would leave them pure white and the comparison would fail.
  m_pExpected->MixColor(2, 1, 12, 6, RGB(255, 0, 0), 90);
  EXPECT_EQ("", Diff());
}

TEST_P(DrawTest, LayerThatDoesNotDrawOrNullBitmapsAreFailedChecks) {
  qtest::BreakCatcher breaks;
  m_pLayer->GetStyle()->GetBgColorCtrl()->SetColor(RGB(255, 0, 0));
  m_pLayer->SetReDraw(FALSE);
  Draw();
  EXPECT_EQ(1, breaks.Count());
  EXPECT_EQ("", Diff());
  // Drawing is switched on again so that the null bitmap is the one cause of the checks that
  // follow.
  m_pLayer->SetReDraw(TRUE);
  m_pLayer->OnDrawBackGround(NULL, FALSE);
  m_pLayer->OnDrawText(NULL, FALSE);
  m_pLayer->OnDrawMixColorFilter(NULL, TRUE);
  // One failed check from the pass with drawing off plus one from each of the three null calls.
  EXPECT_EQ(4, breaks.Count());
}

}  // namespace
}  // namespace layerdraw
