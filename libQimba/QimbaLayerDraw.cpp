// How a layer paints itself: background colour, background images, text, the
// extension hook and the colour-mixing filter, straight into the window bitmap
// or, under an alpha filter, into the layer's private bitmap that is then
// blended into the window bitmap. Each pass paints the window bitmap only
// inside the rectangle it was asked to draw.
#include "QimbaLayer.h"

#include "QimbaAlphaFilterCtrl.h"
#include "QimbaBgColorCtrl.h"
#include "QimbaBgItem.h"
#include "QimbaBgItemCtrl.h"
#include "QimbaDrawTextCtrl.h"
#include "QimbaFontCtrl.h"
#include "QimbaGenericBitmap.h"
#include "QimbaLayerData.h"
#include "QimbaMixColorFilterCtrl.h"
#include "QimbaSetup.h"
#include "inner/MVDebug.h"
#include "inner/MVGeometry.h"
#include "inner/MVList.h"
#include "inner/MVLog.h"

namespace {

// Reduces one axis of a source span and a destination span to a common extent
// without scaling: the longer one gives up a span of the shorter one's extent,
// taken at its start, centre or end.
void AlignAxis(LONG& nDstStart, LONG& nDstEnd, LONG& nSrcStart, LONG& nSrcEnd, BOOL bCentre, BOOL bEnd) {
  const LONG nDst = nDstEnd - nDstStart, nSrc = nSrcEnd - nSrcStart;
  if (nDst < nSrc) {
    if (bCentre) nSrcStart += (nSrc - nDst) >> 1;
    else if (bEnd) nSrcStart += nSrc - nDst;
    nSrcEnd = nSrcStart + nDst;
  } else {
    if (bCentre) nDstStart += (nDst - nSrc) >> 1;
    else if (bEnd) nDstStart += nDst - nSrc;
    nDstEnd = nDstStart + nSrc;
  }
}

BLENDFUNCTION MakeBlend(int nConstantAlpha, BYTE nAlphaFormat) {
  BLENDFUNCTION blend = {0, 0, (BYTE)nConstantAlpha, nAlphaFormat};
  return blend;
}

// The clip of the running OnDraw, or null when the step paints everything:
// the private bitmap always holds the whole layer.
const RECT* PassClip(const CQimbaLayerData* pData, BOOL bToLayerBmp) {
  return bToLayerBmp || !pData->m_bDrawClip ? NULL : &pData->m_rcDrawClip;
}

// Cuts a rectangle of the draw bitmap to the pass; FALSE when nothing is left.
BOOL LimitToPass(const CQimbaLayerData* pData, BOOL bToLayerBmp, RECT* pRect) {
  const RECT* pClip = PassClip(pData, bToLayerBmp);
  return NULL == pClip || IntersectRect(pRect, pRect, pClip);
}

// Sets the layer's draw rectangle for the steps of one OnDraw.
class CDrawClipScope {
 public:
  CDrawClipScope(CQimbaLayerData* pData, const RECT& rcDraw) : m_pData(pData) {
    m_pData->m_rcDrawClip = rcDraw;
    m_pData->m_bDrawClip = TRUE;
  }
  ~CDrawClipScope() { m_pData->m_bDrawClip = FALSE; }
  CDrawClipScope(const CDrawClipScope&) = delete;
  CDrawClipScope& operator=(const CDrawClipScope&) = delete;

 private:
  CQimbaLayerData* m_pData;
};

}  // namespace

void CQimbaLayer::OnDraw(CQimbaGenericBitmap* pWndBitmap, RECT rcDraw) {
  if (!MV_CHECK(IsReDraw())) return;
  if (!MV_CHECK(NULL != pWndBitmap)) return;
  CQimbaLayerData* pData = GetData();
  const BOOL bToLayerBmp = HasAlphaFilter();
  CQimbaGenericBitmap* pDrawBitmap = pWndBitmap;
  if (bToLayerBmp) {
    if (NULL == pData->m_pLayerBitmap) pData->m_pLayerBitmap = QimbaCreateBitmapObject(QimbaGetBitsPixel());
    if (!MV_CHECK(NULL != GetData()->m_pLayerBitmap)) return;
    RECT rcClient;
    GetClientRect(&rcClient);
    CQimbaGenericBitmap* pLayerBitmap = pData->m_pLayerBitmap;
    // The private bitmap is kept while the layer keeps its size.
    if (!pLayerBitmap->IsLoaded()) {
      pLayerBitmap->CreateDIB(rcClient.right, rcClient.bottom);
    } else if (pLayerBitmap->GetWidth() != rcClient.right || pLayerBitmap->GetHeight() != rcClient.bottom) {
      pLayerBitmap->Empty();
      pLayerBitmap->CreateDIB(rcClient.right, rcClient.bottom);
    }
    pDrawBitmap = pLayerBitmap;
  }

  CDrawClipScope clip(pData, rcDraw);
  OnDrawBackGround(pDrawBitmap, bToLayerBmp);
  OnDrawBgImgs(pDrawBitmap, bToLayerBmp);
  OnDrawText(pDrawBitmap, bToLayerBmp);
  OnDrawExtra(pDrawBitmap, bToLayerBmp);
  OnDrawMixColorFilter(pDrawBitmap, bToLayerBmp);

  if (HasAlphaFilter()) {
    if (!MV_CHECK(pDrawBitmap != pWndBitmap)) return;
    int nAlpha = 0;
    const BOOL bTemp = GetStyle()->GetAlphaFilterCtrl()->GetFilter(&nAlpha);
    if (!MV_CHECK(bTemp)) return;
    RECT rcClientDraw = rcDraw;
    WindowToClient(&rcClientDraw);
    if (!pWndBitmap->AlphaBlend(rcDraw.left, rcDraw.top, rcDraw.right - rcDraw.left, rcDraw.bottom - rcDraw.top,
                                pData->m_pLayerBitmap, rcClientDraw.left, rcClientDraw.top, MakeBlend(nAlpha, 0))) {
      MvWriteLogW(MV_LOG_ERROR, TEXT("In CQimbaLayer::OnDraw, draw alpha filter failed"));
    }
  }
}

void CQimbaLayer::OnDrawBackGround(CQimbaGenericBitmap* pDrawBitmap, BOOL bToLayerBmp) {
  if (!MV_CHECK(NULL != pDrawBitmap)) return;
  CQimbaBgColorCtrl* pBgColor = GetStyle()->GetBgColorCtrl();
  if (!pBgColor->IsHasBgColor() || pBgColor->IsTransparent()) return;
  if (bToLayerBmp) {
    pDrawBitmap->FillColor(pBgColor->GetColor(), NULL);
    return;
  }
  RECT rcWindow;
  GetWindowRect(&rcWindow);
  if (!LimitToPass(GetData(), bToLayerBmp, &rcWindow)) return;
  pDrawBitmap->FillColor(pBgColor->GetColor(), &rcWindow);
}

void CQimbaLayer::OnDrawBgImgs(CQimbaGenericBitmap* pDrawBitmap, BOOL bToLayerBmp) {
  if (!MV_CHECK(NULL != pDrawBitmap)) return;
  CQimbaBgItemCtrl* pOwnItems = GetStyle()->GetBgItemCtrl();
  CQimbaStyle* pCommon = GetCommonStyle();
  CQimbaBgItemCtrl* pCommonItems = pCommon->GetBgItemCtrl();
  if (!pCommon->IsBgItemsSpecified() || 0 == pCommonItems->GetCount()) {
    for (CQimbaBgItem* pItem = pOwnItems->GetHead(); NULL != pItem; pItem = pOwnItems->GetNext(pItem)) {
      DrawOneBgImg(pItem, pDrawBitmap, bToLayerBmp);
    }
    return;
  }

  CMvList<CQimbaBgItem*> items(10);
  for (CQimbaBgItem* pItem = pOwnItems->GetHead(); NULL != pItem; pItem = pOwnItems->GetNext(pItem)) {
    items.AddTail(pItem);
  }
  for (CQimbaBgItem* pItem = pCommonItems->GetHead(); NULL != pItem; pItem = pCommonItems->GetNext(pItem)) {
    int nIndex = pItem->GetCommonIndex();
    // A negative index counts from the tail: -1 goes just before the last item.
    if (nIndex < 0) nIndex += items.GetCount();
    if (nIndex <= 0) {
      items.AddHead(pItem);
    } else if (nIndex >= items.GetCount()) {
      items.AddTail(pItem);
    } else {
      items.InsertAfter(items.FindIndex(nIndex - 1), pItem);
    }
  }
  for (MvPos pos = items.GetHeadPosition(); NULL != pos;) DrawOneBgImg(items.GetNext(pos), pDrawBitmap, bToLayerBmp);
  items.RemoveAll();
}

namespace {

// Blending needs both bitmaps in one depth: a skin bitmap of the other depth
// is drawn from its converted copy, with one warning when that copy is made.
CQimbaGenericBitmap* BlendableCopy(CQimbaBgItem* pBgItem, CQimbaGenericBitmap* pBmp, int nBitsPixel) {
  BOOL bFirst = FALSE;
  CQimbaGenericBitmap* pCopy = pBmp->GetDepthCopy(nBitsPixel, &bFirst);
  const WCHAR* pID = pBgItem->GetBitmapID();
  if (0 == *pID) pID = TEXT("(set by the application)");
  if (bFirst) {
    MvWriteLogW(MV_LOG_WARNING, TEXT("bitmap %s is %d-bit, the window %d-bit: drawn converted; make the skin %d-bit"),
                pID, pBmp->GetBitsPixel(), nBitsPixel, nBitsPixel);
  }
  if (NULL == pCopy) MvWriteLogW(MV_LOG_ERROR, TEXT("bitmap %s could not be converted to %d-bit"), pID, nBitsPixel);
  return pCopy;
}

}  // namespace

void CQimbaLayer::DrawOneBgImg(CQimbaBgItem* pBgItem, CQimbaGenericBitmap* pDrawBitmap, BOOL bToLayerBmp) {
  if (!MV_CHECK(NULL != pBgItem)) return;
  if (!MV_CHECK(NULL != pDrawBitmap)) return;
  CQimbaGenericBitmap* pBmp = pBgItem->GetBitmap();
  if (NULL == pBmp || !pBmp->IsLoaded()) return;

  int nConstantAlpha = 0;
  const BOOL bConstantAlpha = pBmp->GetConstantAlpha(&nConstantAlpha);
  const BOOL bPerPixelAlpha = pBmp->HasPerPixelAlpha();
  COLORREF crKey = 0;
  const BOOL bBlend = bPerPixelAlpha || (bConstantAlpha && !pBmp->GetTransColor(&crKey));
  if (bBlend && pDrawBitmap->IsLoaded() && pBmp->GetBitsPixel() != pDrawBitmap->GetBitsPixel()) {
    pBmp = BlendableCopy(pBgItem, pBmp, pDrawBitmap->GetBitsPixel());
    if (NULL == pBmp) return;
  }
  // Alpha blending does not scale.
  const BOOL bZoom = pBgItem->IsZoom() && !bPerPixelAlpha && !bConstantAlpha;

  RECT rcClient, rcBmp, rcDst, rcSrc;
  GetClientRect(&rcClient);
  SetRect(&rcBmp, 0, 0, pBmp->GetWidth(), pBmp->GetHeight());
  pBgItem->GetDstRect(&rcDst);
  if (IsRectLarge(&rcDst)) rcDst = rcClient;
  pBgItem->GetSrcRect(&rcSrc);
  if (IsRectLarge(&rcSrc)) rcSrc = rcBmp;

  RECT rcFinalDst, rcFinalSrc;
  if (bZoom) {
    // A stretched pair keeps its two sizes, so it is clipped as a stretch.
    if (!CalcStretchBltRects(rcFinalDst, rcFinalSrc, rcClient, rcBmp, rcDst, rcSrc)) return;
  } else {
    const UINT nAlign = pBgItem->GetAlign();
    AlignAxis(rcDst.left, rcDst.right, rcSrc.left, rcSrc.right, 0 != (nAlign & MV_ALIGN_HCENTER),
              0 != (nAlign & MV_ALIGN_RIGHT));
    AlignAxis(rcDst.top, rcDst.bottom, rcSrc.top, rcSrc.bottom, 0 != (nAlign & MV_ALIGN_VCENTER),
              0 != (nAlign & MV_ALIGN_BOTTOM));
    if (!CalcBitBltRects(rcFinalDst, rcFinalSrc, rcClient, rcBmp, rcDst, rcSrc)) return;
  }
  if (IsRectEmpty(&rcFinalDst) || IsRectEmpty(&rcFinalSrc)) return;
  if (!bToLayerBmp) ClientToWindow(&rcFinalDst);

  const int xSrc = rcFinalSrc.left, ySrc = rcFinalSrc.top;
  const int cxSrc = rcFinalSrc.right - rcFinalSrc.left, cySrc = rcFinalSrc.bottom - rcFinalSrc.top;
  const int x = rcFinalDst.left, y = rcFinalDst.top;
  const int cx = rcFinalDst.right - rcFinalDst.left, cy = rcFinalDst.bottom - rcFinalDst.top;
  // Only the part in the pass is painted: a copy at the same size is cut to it,
  // a stretch keeps its whole mapping and is clipped while it paints.
  const RECT* pClip = PassClip(GetData(), bToLayerBmp);
  RECT rcPart = rcFinalDst;
  if (NULL != pClip && !IntersectRect(&rcPart, &rcFinalDst, pClip)) return;
  const BOOL bScaled = cx != cxSrc || cy != cySrc;
  if (bScaled) rcPart = rcFinalDst;
  else pClip = NULL;
  const int xPart = rcPart.left, yPart = rcPart.top;
  const int cxPart = rcPart.right - rcPart.left, cyPart = rcPart.bottom - rcPart.top;
  const int xSrcPart = xSrc + (xPart - x), ySrcPart = ySrc + (yPart - y);
  const int cxSrcPart = bScaled ? cxSrc : cxPart, cySrcPart = bScaled ? cySrc : cyPart;

  COLORREF crTrans = 0;
  const WCHAR* pFailure = NULL;
  if (bPerPixelAlpha) {
    if (!pDrawBitmap->AlphaBlend(xPart, yPart, cxPart, cyPart, pBmp, xSrcPart, ySrcPart, MakeBlend(0, 1))) {
      pFailure = TEXT("draw BgImgs,PerPixelAlpha AlphaBlend failed, source rect is (%d, %d, %d, %d), Dst rect is ")
                 TEXT("(%d, %d, %d, %d)");
    }
  } else if (pBmp->GetTransColor(&crTrans)) {
    if (!pDrawBitmap->TransBlt(xPart, yPart, cxPart, cyPart, pBmp, xSrcPart, ySrcPart, cxSrcPart, cySrcPart,
                               crTrans, pClip)) {
      pFailure = TEXT("draw BgImgs,TransBlt failed, source rect is (%d, %d, %d, %d), Dst rect is (%d, %d, %d, %d)");
    }
  } else if (bConstantAlpha) {
    if (!pDrawBitmap->AlphaBlend(xPart, yPart, cxPart, cyPart, pBmp, xSrcPart, ySrcPart,
                                 MakeBlend(nConstantAlpha, 0))) {
      pFailure = TEXT("draw BgImgs,ConstantAlpha AlphaBlend failed, source rect is (%d, %d, %d, %d), Dst rect is ")
                 TEXT("(%d, %d, %d, %d)");
    }
  } else if (!pDrawBitmap->StretchBlt(xPart, yPart, cxPart, cyPart, pBmp, xSrcPart, ySrcPart, cxSrcPart, cySrcPart,
                                      SRCCOPY, pClip)) {
    pFailure = TEXT("draw BgImgs,StretchBlt failed, source rect is (%d, %d, %d, %d), Dst rect is (%d, %d, %d, %d)");
  }
  if (NULL != pFailure) MvWriteLogW(MV_LOG_ERROR, pFailure, xSrc, ySrc, cxSrc, cySrc, x, y, cx, cy);
}

void CQimbaLayer::OnDrawText(CQimbaGenericBitmap* pDrawBitmap, BOOL bToLayerBmp) {
  if (!MV_CHECK(NULL != pDrawBitmap)) return;
  const WCHAR* pText = GetText();
  if (NULL == pText || 0 == pText[0]) return;
  CQimbaStyle* pStyle = GetStyle();
  RECT rcClient, rcText, rc;
  GetClientRect(&rcClient);
  pStyle->GetDrawTextCtrl()->GetRect(&rcText);
  if (!IntersectRect(&rc, &rcText, &rcClient)) return;
  if (!bToLayerBmp) ClientToWindow(&rc);

  HFONT hFont = pStyle->GetFontCtrl()->GetFont();
  HFONT hOwnFont = NULL;
  if (NULL == hFont) {
    MvWriteLogW(MV_LOG_ERROR,
                TEXT("In CQimbaLayer::OnDrawText, GetStyle()->GetFontCtrl()->GetFont return NULL, use default FONT"));
    LOGFONTW logFont;
    if (0 != GetObjectW(GetStockObject(SYSTEM_FONT), sizeof(logFont), &logFont)) {
      hOwnFont = CreateFontIndirectW(&logFont);
    }
    hFont = hOwnFont;
  }
  if (!MV_CHECK(NULL != hFont)) return;

  const BOOL bWasLocked = pDrawBitmap->IsLock();
  HBITMAP hBitmap = pDrawBitmap->GetHBitmap(NULL);
  HDC hdc = CreateCompatibleDC(NULL);
  if (NULL != hBitmap && NULL != hdc) {
    HGDIOBJ hOldBitmap = SelectObject(hdc, hBitmap);
    const RECT* pClip = PassClip(GetData(), bToLayerBmp);
    if (NULL != pClip) IntersectClipRect(hdc, pClip->left, pClip->top, pClip->right, pClip->bottom);
    const int nOldMode = SetBkMode(hdc, TRANSPARENT);
    const COLORREF crOldColor = SetTextColor(hdc, pStyle->GetTextColor());
    HGDIOBJ hOldFont = SelectObject(hdc, hFont);
    DrawTextW(hdc, pText, (int)wcslen(pText), &rc, pStyle->GetDrawTextCtrl()->GetFormat());
    SelectObject(hdc, hOldFont);
    SetTextColor(hdc, crOldColor);
    SetBkMode(hdc, nOldMode);
    SelectObject(hdc, hOldBitmap);
  }
  if (NULL != hdc) DeleteDC(hdc);
  // The section was handed out only for this call.
  if (NULL != hBitmap && !bWasLocked) pDrawBitmap->UnLock();
  if (NULL != hOwnFont) DeleteObject(hOwnFont);
}

// A hook for derived layers; the layer itself draws nothing extra.
void CQimbaLayer::OnDrawExtra(CQimbaGenericBitmap* pDrawBitmap, BOOL bToLayerBmp) {
  (void)pDrawBitmap, (void)bToLayerBmp;
}

void CQimbaLayer::OnDrawMixColorFilter(CQimbaGenericBitmap* pDrawBitmap, BOOL bToLayerBmp) {
  if (!MV_CHECK(NULL != pDrawBitmap)) return;
  COLORREF crColor = 0;
  int nAlpha = 0;
  if (!GetStyle()->GetMixColorFilterCtrl()->GetFilter(&crColor, &nAlpha)) return;
  RECT rc;
  if (bToLayerBmp) GetClientRect(&rc);
  else GetWindowRect(&rc);
  if (!LimitToPass(GetData(), bToLayerBmp, &rc)) return;
  if (!pDrawBitmap->MixColor(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, crColor, nAlpha)) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("MixColor failed, the the rect is (%d, %d, %d, %d)"), rc.left, rc.top,
                rc.right - rc.left, rc.bottom - rc.top);
  }
}
