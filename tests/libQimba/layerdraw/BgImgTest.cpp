// Background images: placement, clipping, the four blend modes, the merging of
// the common style's items, and the messages of failed blits.
#include "DrawFixture.h"

#include <cstring>

#include "support/BreakCatcher.h"

namespace layerdraw {
namespace {

// As a destination this means the whole layer and as a source the whole bitmap. It is not taken as
// a position: an image aligned left and top lands in the layer's corner, not at -65535.
constexpr RECT kLarge = {-65535, -65535, 65535, 65535};

// One item to place and the place it must end up in. rcDst is in layer coordinates, while rcWnd is
// in window coordinates and so includes the layer's offset of (2, 1).
struct PlaceCase {
  const char* pName;
  int nBmpWidth, nBmpHeight;
  RECT rcDst, rcSrc;
  // Bits: 1 centres and 2 aligns right, 4 centres and 8 aligns at the bottom; 0 is left and top.
  // For a 4 x 2 image at 2 | 8 in the 12 x 6 layer, x is 12 - 4 + 2 = 10 and y is 6 - 2 + 1 = 5.
  // In an area smaller than the image the alignment picks the part shown: 10 pixels centred in 4
  // start at source column 3.
  UINT nAlign;
  BOOL bZoom;
  // Where the image lands in the window, from which part of the bitmap.
  RECT rcWnd, rcFrom;
};

// The layer's client area is 12 x 6, at (2, 1) in the window.
const PlaceCase kPlaceCases[] = {
    {"left top", 4, 2, kLarge, kLarge, 0, FALSE, {2, 1, 6, 3}, {0, 0, 4, 2}},
    {"centre both, wider area", 4, 2, kLarge, kLarge, 1 | 4, FALSE, {6, 3, 10, 5}, {0, 0, 4, 2}},
    {"right bottom, wider area", 4, 2, kLarge, kLarge, 2 | 8, FALSE, {10, 5, 14, 7}, {0, 0, 4, 2}},
    {"right bottom, narrower area", 10, 4, {1, 1, 5, 3}, kLarge, 2 | 8, FALSE, {3, 2, 7, 4}, {6, 2, 10, 4}},
    {"centre both, narrower area", 10, 4, {1, 1, 5, 3}, kLarge, 1 | 4, FALSE, {3, 2, 7, 4}, {3, 1, 7, 3}},
    {"odd difference halves down", 3, 3, {0, 0, 6, 6}, kLarge, 1 | 4, FALSE, {3, 2, 6, 5}, {0, 0, 3, 3}},
    {"source rectangle", 4, 2, kLarge, {1, 0, 3, 2}, 0, FALSE, {2, 1, 4, 3}, {1, 0, 3, 2}},
    {"zoom stretches onto the layer", 4, 2, kLarge, kLarge, 0, TRUE, {2, 1, 14, 7}, {0, 0, 4, 2}},
    {"zoom onto a part, alignment unused", 2, 2, {2, 2, 6, 4}, kLarge, 2 | 8, TRUE, {4, 3, 8, 5}, {0, 0, 2, 2}},
    {"clipped by the layer's right and bottom", 4, 4, {10, 4, 14, 8}, kLarge, 0, FALSE, {12, 5, 14, 7}, {0, 0, 2, 2}},
    {"clipped by the layer's left", 4, 2, {-2, 0, 2, 2}, kLarge, 0, FALSE, {2, 1, 4, 3}, {2, 0, 4, 2}},
    {"source beyond the bitmap", 4, 2, kLarge, {2, 0, 8, 2}, 0, FALSE, {2, 1, 4, 3}, {2, 0, 4, 2}},
};

TEST_P(DrawTest, ItemsArePlacedAlignedAndClippedAsTheirRectanglesSay) {
  for (const PlaceCase& c : kPlaceCases) {
    SCOPED_TRACE(c.pName);
    BmpPtr pBmp = Pattern(Bits(), c.nBmpWidth, c.nBmpHeight);
    // The item of the previous row has to go, or it would be drawn beneath this one.
    OwnItems()->RemoveAll();
    CQimbaBgItem* pItem = AddItem(OwnItems(), pBmp.get());
    pItem->SetDstRect(&c.rcDst);
    pItem->SetSrcRect(&c.rcSrc);
    pItem->SetAlign(c.nAlign);
    pItem->SetZoom(c.bZoom);
    // Both bitmaps start from white again, so that remains of the previous row cannot hide or
    // cause a difference.
    m_pWnd->FillColor(kWhite, NULL);
    m_pExpected->FillColor(kWhite, NULL);
    Draw();
    // Source and destination have the same size in the rows without zoom, so this is a plain copy
    // there and scales in the two zoom rows alone.
    ASSERT_TRUE(m_pExpected->StretchBlt(c.rcWnd.left, c.rcWnd.top, c.rcWnd.right - c.rcWnd.left,
                                        c.rcWnd.bottom - c.rcWnd.top, pBmp.get(), c.rcFrom.left, c.rcFrom.top,
                                        c.rcFrom.right - c.rcFrom.left, c.rcFrom.bottom - c.rcFrom.top, SRCCOPY));
    EXPECT_EQ("", Diff());
  }
  EXPECT_TRUE(m_log.NewMessages().empty());
}

TEST_P(DrawTest, ItemsOutsideTheLayerOrWithoutBitmapDrawNothing) {
  BmpPtr pBmp = Pattern(Bits(), 4, 4);
  // The layer is 12 wide, so x = 12 is the first column past its right edge.
  const RECT rcOutside = {12, 0, 16, 4};
  AddItem(OwnItems(), pBmp.get())->SetDstRect(&rcOutside);
  AddItem(OwnItems(), NULL);
  // This item does have a bitmap object, but one without pixels, and the name set below does not
  // lead to an image.
  BmpPtr pUnloaded(QimbaCreateBitmapObject(Bits()));
  CQimbaBgItem* pByID = AddItem(OwnItems(), pUnloaded.get());
  pByID->SetBitmapFromRes(TEXT("no_such_bitmap"));
  Draw();
  EXPECT_EQ("", Diff());
}

// A bitmap of 4 x 2 whose pixels are half transparent.
BmpPtr PerPixelAlphaPattern(int nBits) {
  BmpPtr pBmp = Pattern(nBits, 4, 2);
  EXPECT_TRUE(pBmp->SetPerPixelAlpha(TRUE));
  // At 16 bits the alpha values are kept in an array of their own, one byte per pixel, so 4 * 2
  // bytes are set. At 32 bits alpha is the top byte of the pixel.
  if (16 == nBits) {
    memset(pBmp->GetData()->pAlphaBits, 0x80, 4 * 2);
  } else {
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) SetRaw(*pBmp, x, y, Raw(*pBmp, x, y) | 0x80000000u);
  }
  return pBmp;
}

TEST_P(DrawTest, PerPixelAlphaIsBlendedUnscaledEvenWithZoom) {
  BmpPtr pBmp = PerPixelAlphaPattern(Bits());
  CQimbaBgItem* pItem = AddItem(OwnItems(), pBmp.get());
  pItem->SetZoom(TRUE);
  pItem->SetAlign(1);
  Draw();
  // Alignment still works when zoom is ignored: (12 - 4) / 2 = 4, plus the layer's offset of 2,
  // gives x = 6. The vertical position stays at the top, y = 1.
  ASSERT_TRUE(m_pExpected->AlphaBlend(6, 1, 4, 2, pBmp.get(), 0, 0, BLENDFUNCTION{0, 0, 0, 1}));
  EXPECT_EQ("", Diff());
  // Not stretched: the rest of the layer stays white.
  EXPECT_EQ(Raw(*m_pWnd, 0, 0), Raw(*m_pWnd, 10, 1));
}

TEST_P(DrawTest, ConstantAlphaIsBlendedUnscaledEvenWithZoom) {
  BmpPtr pBmp = Pattern(Bits(), 4, 2);
  ASSERT_TRUE(pBmp->SetConstantAlpha(TRUE, 100));
  AddItem(OwnItems(), pBmp.get())->SetZoom(TRUE);
  Draw();
  // With zoom honoured the size would be 12 x 6; the expected image keeps the bitmap's 4 x 2.
  ASSERT_TRUE(m_pExpected->AlphaBlend(2, 1, 4, 2, pBmp.get(), 0, 0, BLENDFUNCTION{0, 0, 100, 0}));
  EXPECT_EQ("", Diff());
  // Shows that the expected pixel is really a blend with white and not a copy of the source.
  EXPECT_NE(Raw(*m_pExpected, 2, 1), Raw(*pBmp, 0, 0));
}

TEST_P(DrawTest, TransparentColourIsLeftOutAndZoomStretches) {
  BmpPtr pBmp = Pattern(Bits(), 4, 2);
  const COLORREF crKey = RGB(0, 0, 255);
  // Columns 1 and 2 of the first row take the key colour.
  const RECT rcKeyed = {1, 0, 3, 1};
  pBmp->FillColor(crKey, &rcKeyed);
  ASSERT_TRUE(pBmp->SetTransColor(TRUE, crKey));
  // The transparent colour wins over a constant alpha.
  ASSERT_TRUE(pBmp->SetConstantAlpha(TRUE, 100));
  AddItem(OwnItems(), pBmp.get())->SetZoom(TRUE);
  Draw();
  // The two settings act separately: the key decides how the image is drawn, but the constant
  // alpha still switches zoom off, so the size stays 4 x 2.
  ASSERT_TRUE(m_pExpected->TransBlt(2, 1, 4, 2, pBmp.get(), 0, 0, 4, 2, crKey));
  EXPECT_EQ("", Diff());
  // Window column 3 is bitmap column 1, which has the key colour, so the white background must
  // show there.
  EXPECT_EQ(Raw(*m_pWnd, 0, 0), Raw(*m_pWnd, 3, 1));

  // Without alpha the key is honoured through a stretch.
  ASSERT_TRUE(pBmp->SetConstantAlpha(FALSE, 0));
  OwnItems()->RemoveAll();
  AddItem(OwnItems(), pBmp.get())->SetZoom(TRUE);
  m_pWnd->FillColor(kWhite, NULL);
  m_pExpected->FillColor(kWhite, NULL);
  Draw();
  ASSERT_TRUE(m_pExpected->TransBlt(2, 1, 12, 6, pBmp.get(), 0, 0, 4, 2, crKey));
  EXPECT_EQ("", Diff());
}

// Items of 1 x 1 blended over one pixel at constant alpha: the result depends
// on the order they were drawn in.
struct OrderCase {
  const char* pName;
  // The positions at which x and then y are inserted into the list built so far. A negative value
  // has the current count added: -1 with three items gives 2, hence abxc, and the next -1 counts
  // four items and gives 3, hence abxyc. Results are kept between 0 and the count, so 7 goes last
  // and -9 first.
  std::vector<int> commonIndexes;
  // When this is off, the common items are left out, whatever their index.
  BOOL bSpecified;
  const char* pOrder;  // own items a, b, c; common items x, y
};

const OrderCase kOrderCases[] = {
    {"index 0 goes first", {0}, TRUE, "xabc"},
    {"index -1 goes before the last", {-1}, TRUE, "abxc"},
    {"index beyond the count goes last", {7}, TRUE, "abcx"},
    {"index 2 goes after the second", {2}, TRUE, "abxc"},
    {"index 3 goes after the third", {3}, TRUE, "abcx"},
    {"a very negative index goes first", {-9}, TRUE, "xabc"},
    {"-3 leaves m = 0, at the head", {-3}, TRUE, "xabc"},
    {"later items count the earlier ones", {0, 1}, TRUE, "xyabc"},
    {"two at -1", {-1, -1}, TRUE, "abxyc"},
    {"common items need their mark", {0}, FALSE, "abc"},
};

TEST_P(DrawTest, CommonItemsAreMergedByTheirCommonIndex) {
  // The first three colours belong to the own items a, b and c, the last two to the common items x
  // and y. A case can therefore have at most two common indexes.
  const COLORREF crColors[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0), RGB(0, 255, 255)};
  std::vector<BmpPtr> bitmaps;
  for (COLORREF cr : crColors) {
    bitmaps.push_back(NewBmp(Bits(), 1, 1, cr));
    // At 120 of 255 a pixel keeps part of what lies beneath it, so a different order gives a
    // different colour. Opaque items would show just the last one.
    bitmaps.back()->SetConstantAlpha(TRUE, 120);
  }
  for (const OrderCase& c : kOrderCases) {
    SCOPED_TRACE(c.pName);
    OwnItems()->RemoveAll();
    CQimbaStyle* pCommon = m_pLayer->GetCommonStyle();
    pCommon->GetBgItemCtrl()->RemoveAll();
    for (int i = 0; i < 3; ++i) AddItem(OwnItems(), bitmaps[i].get());
    for (size_t i = 0; i < c.commonIndexes.size(); ++i) {
      AddItem(pCommon->GetBgItemCtrl(), bitmaps[3 + i].get())->SetCommonIndex(c.commonIndexes[i]);
    }
    // The layer and its common style are reused for all cases, so the mark is set each time, also
    // to FALSE.
    pCommon->SetBgItemsSpecified(c.bSpecified);
    m_pWnd->FillColor(kWhite, NULL);
    m_pExpected->FillColor(kWhite, NULL);
    Draw();
    for (const char* p = c.pOrder; *p; ++p) {
      // Turns a letter into an index in bitmaps: a to c become 0 to 2, x becomes 3 and y becomes
      // 4.
      const int n = *p >= 'x' ? 3 + (*p - 'x') : *p - 'a';
      m_pExpected->AlphaBlend(2, 1, 1, 1, bitmaps[n].get(), 0, 0, BLENDFUNCTION{0, 0, 120, 0});
    }
    EXPECT_EQ("", Diff());
  }
}

struct FailCase {
  const char* pName;
  // Each mode sets at most one of the bitmap's blend settings, so that it reaches its own blit
  // call and message.
  int nMode;  // 0 per-pixel alpha, 1 colour key, 2 constant alpha, 3 plain
  const char* pMessage;
};

const FailCase kFailCases[] = {
    {"per-pixel alpha", 0,
     "draw BgImgs,PerPixelAlpha AlphaBlend failed, source rect is (1, 0, 3, 2), Dst rect is (4, 3, 3, 2)"},
    {"colour key", 1, "draw BgImgs,TransBlt failed, source rect is (1, 0, 3, 2), Dst rect is (4, 3, 3, 2)"},
    {"constant alpha", 2,
     "draw BgImgs,ConstantAlpha AlphaBlend failed, source rect is (1, 0, 3, 2), Dst rect is (4, 3, 3, 2)"},
    {"plain", 3, "draw BgImgs,StretchBlt failed, source rect is (1, 0, 3, 2), Dst rect is (4, 3, 3, 2)"},
};

// Into a window bitmap without pixels every blit fails; the message gives the
// rectangles clipped to the bitmap, the destination in window coordinates.
TEST_P(DrawTest, FailedBlitsAreLoggedAndDrawingGoesOn) {
  for (const FailCase& c : kFailCases) {
    SCOPED_TRACE(c.pName);
    BmpPtr pBmp = 0 == c.nMode ? PerPixelAlphaPattern(Bits()) : Pattern(Bits(), 4, 2);
    if (1 == c.nMode) pBmp->SetTransColor(TRUE, RGB(0, 0, 255));
    if (2 == c.nMode) pBmp->SetConstantAlpha(TRUE, 50);
    OwnItems()->RemoveAll();
    // The messages give x, y, width and height. The source 1..5 is cut at the bitmap's width of 4,
    // which leaves x = 1 and width 3, and the destination shrinks to the same width. Its corner
    // (2, 2) plus the layer's offset (2, 1) is (4, 3).
    const RECT rcDst = {2, 2, 6, 4}, rcSrc = {1, 0, 5, 2};
    // Two equal items: the second message proves that the first failure did not end the drawing.
    for (int i = 0; i < 2; ++i) {
      CQimbaBgItem* pItem = AddItem(OwnItems(), pBmp.get());
      pItem->SetDstRect(&rcDst);
      pItem->SetSrcRect(&rcSrc);
    }
    BmpPtr pEmpty(QimbaCreateBitmapObject(Bits()));
    // Drops what the preparation may have logged, so that the count below covers the drawing
    // alone.
    m_log.NewMessages();
    m_pLayer->OnDraw(pEmpty.get(), RECT{0, 0, 16, 8});
    std::vector<std::string> lines = m_log.NewMessages();
    EXPECT_EQ(2, std::count(lines.begin(), lines.end(), std::string(c.pMessage))) << ::testing::PrintToString(lines);
  }
}

TEST_P(DrawTest, MissingItemOrBitmapIsAFailedCheck) {
  qtest::BreakCatcher breaks;
  CQimbaBgItem item;
  m_pLayer->DrawOneBgImg(NULL, m_pWnd.get(), FALSE);
  m_pLayer->DrawOneBgImg(&item, NULL, FALSE);
  // The three calls lack one pointer each, and each must stop at one failed check, which makes
  // three breaks.
  m_pLayer->OnDrawBgImgs(NULL, FALSE);
  EXPECT_EQ(3, breaks.Count());
}

// Runs the tests at both depths, since alpha and pixels are stored differently at 16 and 32 bits.
INSTANTIATE_TEST_SUITE_P(Depths, DrawTest, ::testing::Values(16, 32), DepthName);

}  // namespace
}  // namespace layerdraw
