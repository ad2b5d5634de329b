// A pass asked to draw part of the window paints only that part, with the
// pixels a pass over the whole window paints there.
#include "DrawFixture.h"

#include "QimbaDrawTextCtrl.h"
#include "QimbaFontCtrl.h"
#include "QimbaMixColorFilterCtrl.h"

namespace layerdraw {
namespace {

// The window is 16 x 8 with the layer at (2, 1, 14, 7).
const RECT kParts[] = {
    {4, 2, 10, 5},   // inside
    {0, 0, 16, 8},   // everything
    {3, 1, 4, 7},    // one column
    {2, 6, 14, 7},   // the layer's last row
    {0, 0, 3, 2},    // across the layer's corner
    {13, 3, 16, 8},  // across its right edge
    {14, 0, 16, 8},  // beside it
    {5, 5, 5, 6},    // empty
};

TEST_P(DrawTest, PartialPassesPaintTheirRectangleAsAWholePassDoes) {
  CQimbaStyle* pStyle = m_pLayer->GetStyle();
  pStyle->GetBgColorCtrl()->SetColor(RGB(10, 20, 30));
  // A stretch onto the whole layer at an uneven ratio, a keyed stretch onto a
  // part of it, and an image blended at constant alpha.
  BmpPtr pStretched = Pattern(Bits(), 5, 4);
  AddItem(OwnItems(), pStretched.get())->SetZoom(TRUE);
  BmpPtr pKeyed = Pattern(Bits(), 3, 2);
  const COLORREF crKey = RGB(0, 0, 255);
  const RECT rcKeyedPixel = {1, 0, 2, 1};
  pKeyed->FillColor(crKey, &rcKeyedPixel);
  ASSERT_TRUE(pKeyed->SetTransColor(TRUE, crKey));
  CQimbaBgItem* pKeyedItem = AddItem(OwnItems(), pKeyed.get());
  const RECT rcKeyedDst = {1, 1, 8, 6};
  pKeyedItem->SetDstRect(&rcKeyedDst);
  pKeyedItem->SetZoom(TRUE);
  BmpPtr pBlended = Pattern(Bits(), 4, 3);
  ASSERT_TRUE(pBlended->SetConstantAlpha(TRUE, 90));
  CQimbaBgItem* pBlendedItem = AddItem(OwnItems(), pBlended.get());
  const RECT rcBlendedDst = {6, 2, 10, 5};
  pBlendedItem->SetDstRect(&rcBlendedDst);
  // Text across the layer, then the mixing filter over everything.
  LOGFONTW lf = {};
  lf.lfHeight = -8;
  wcscpy(lf.lfFaceName, TEXT("DejaVu Sans"));
  pStyle->GetFontCtrl()->SetFont(lf);
  pStyle->SetTextColor(RGB(255, 255, 0));
  const RECT rcText = {0, 0, 12, 6};
  pStyle->GetDrawTextCtrl()->SetRect(&rcText);
  pStyle->GetDrawTextCtrl()->SetFormat(DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  m_pLayer->SetText(TEXT("WgWg"));
  pStyle->GetMixColorFilterCtrl()->SetFilter(TRUE, RGB(0, 255, 0), 40);

  Draw();
  BmpPtr pWhole = NewBmp(Bits(), kWndWidth, kWndHeight, kWhite);
  ASSERT_TRUE(pWhole->BitBlt(0, 0, kWndWidth, kWndHeight, m_pWnd.get(), 0, 0, SRCCOPY));
  for (const RECT& rcPart : kParts) {
    SCOPED_TRACE(std::to_string(rcPart.left) + "," + std::to_string(rcPart.top) + "," +
                 std::to_string(rcPart.right) + "," + std::to_string(rcPart.bottom));
    m_pWnd->FillColor(kWhite, NULL);
    Draw(rcPart);
    // White outside the part, the whole pass's pixels inside.
    m_pExpected->FillColor(kWhite, NULL);
    if (!IsRectEmpty(&rcPart)) {
      ASSERT_TRUE(m_pExpected->BitBlt(rcPart.left, rcPart.top, rcPart.right - rcPart.left,
                                      rcPart.bottom - rcPart.top, pWhole.get(), rcPart.left, rcPart.top, SRCCOPY));
    }
    EXPECT_EQ("", Diff());
  }
  EXPECT_TRUE(m_log.NewMessages().empty());
}

}  // namespace
}  // namespace layerdraw
