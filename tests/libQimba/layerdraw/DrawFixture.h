// Layers drawn into small window bitmaps of either depth, compared pixel by
// pixel with a reference bitmap painted by the bitmap operations themselves.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "support/LayerFixture.h"
#include "QimbaBgColorCtrl.h"
#include "QimbaBgItem.h"
#include "QimbaBgItemCtrl.h"
#include "QimbaGenericBitmap.h"
#include "QimbaStyleData.h"
#include "inner/MVGVar.h"
#include "inner/MVGlobalData.h"

namespace layerdraw {

using BmpPtr = std::unique_ptr<CQimbaGenericBitmap>;

// The layer sits at (2, 1) with a size of 12 x 6 inside a 16 x 8 window.
constexpr RECT kLayerRect = {2, 1, 14, 7};
constexpr int kWndWidth = 16, kWndHeight = 8;
constexpr COLORREF kWhite = RGB(255, 255, 255);

inline BmpPtr NewBmp(int nBits, int nWidth, int nHeight, COLORREF crFill) {
  BmpPtr p(QimbaCreateBitmapObject(nBits));
  EXPECT_TRUE(p->CreateDIB(nWidth, nHeight));
  EXPECT_TRUE(p->FillColor(crFill, NULL));
  return p;
}

// The stored colour of a pixel, without the alpha byte of 32-bit pixels.
// Rows are bottom-up and padded to four bytes.
inline BYTE* Row(CQimbaGenericBitmap& bmp, int y) {
  MvBmpData* p = bmp.GetData();
  const size_t nRow = ((size_t)p->bmInfo.bmWidth * bmp.GetBitsPixel() + 31) / 32 * 4;
  return static_cast<BYTE*>(p->pBmpBits) + (size_t)(p->bmInfo.bmHeight - 1 - y) * nRow;
}

inline DWORD Raw(CQimbaGenericBitmap& bmp, int x, int y) {
  BYTE* pRow = Row(bmp, y);
  if (16 == bmp.GetBitsPixel()) return reinterpret_cast<WORD*>(pRow)[x];
  return reinterpret_cast<DWORD*>(pRow)[x] & 0x00FFFFFF;
}

inline void SetRaw(CQimbaGenericBitmap& bmp, int x, int y, DWORD dwValue) {
  BYTE* pRow = Row(bmp, y);
  if (16 == bmp.GetBitsPixel()) reinterpret_cast<WORD*>(pRow)[x] = (WORD)dwValue;
  else reinterpret_cast<DWORD*>(pRow)[x] = dwValue;
}

// A bitmap whose every pixel differs from every other and from white.
inline BmpPtr Pattern(int nBits, int nWidth, int nHeight) {
  BmpPtr p = NewBmp(nBits, nWidth, nHeight, RGB(0, 0, 0));
  for (int y = 0; y < nHeight; ++y) {
    for (int x = 0; x < nWidth; ++x) {
      SetRaw(*p, x, y, 16 == nBits ? 0x0841u * (1 + x) + 0x20u * y : 0x00050000u * (1 + x) + 0x0900u * y + 7);
    }
  }
  return p;
}

// The first differing pixel as "(x, y)", or empty when both are equal.
inline std::string FirstDifference(CQimbaGenericBitmap& a, CQimbaGenericBitmap& b) {
  if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return "size";
  for (int y = 0; y < a.GetHeight(); ++y)
    for (int x = 0; x < a.GetWidth(); ++x)
      if (Raw(a, x, y) != Raw(b, x, y)) return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
  return "";
}

class DrawTest : public layertest::LayerTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    // Private bitmaps take the screen's depth.
    MvGetGVar()->GetGlobalData()->SetBitsPixel(Bits());
    m_pDlg = m_host.NewDlg();
    m_pLayer = m_host.New(m_pDlg);
    Place(m_pLayer, kLayerRect);
    m_pWnd = NewBmp(Bits(), kWndWidth, kWndHeight, kWhite);
    m_pExpected = NewBmp(Bits(), kWndWidth, kWndHeight, kWhite);
    m_log.NewMessages();
  }
  int Bits() const { return GetParam(); }
  static void Place(CQimbaLayer* pLayer, RECT rc) {
    pLayer->GetStyle()->GetData()->m_rcPosition = rc;
    pLayer->GetStyle()->GetData()->m_posWay = LAYER_POS_WINDOW;
  }
  void Draw() { Draw(RECT{0, 0, kWndWidth, kWndHeight}); }
  void Draw(RECT rcDraw) { m_pLayer->OnDraw(m_pWnd.get(), rcDraw); }
  // Adds an item showing pBitmap to pCtrl (unbounded rectangles, no zoom).
  static CQimbaBgItem* AddItem(CQimbaBgItemCtrl* pCtrl, CQimbaGenericBitmap* pBitmap) {
    CQimbaBgItem item;
    item.SetBitmapFromApp(pBitmap);
    return pCtrl->AddTail(item);
  }
  CQimbaBgItemCtrl* OwnItems() { return m_pLayer->GetStyle()->GetBgItemCtrl(); }
  std::string Diff() { return FirstDifference(*m_pWnd, *m_pExpected); }

  CQimbaLayer* m_pDlg = NULL;
  CQimbaLayer* m_pLayer = NULL;
  BmpPtr m_pWnd;
  BmpPtr m_pExpected;
};

inline std::string DepthName(const ::testing::TestParamInfo<int>& info) {
  return "Bits" + std::to_string(info.param);
}

}  // namespace layerdraw
