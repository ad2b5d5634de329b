/*
 * Composes the window's image in an off-screen bitmap by having the layer control draw the tree,
 * then copies it to the device, by way of a hue-shifted copy when a shift is set. OnPaint keeps
 * one window bitmap and has the paint rectangle redrawn in it, while PaintWnd shows a finished
 * image from its caller. The bitmaps hang on the data record that the constructor allocates and
 * the destructor frees, and the other methods reach them through GetData.
 */
#include "QimbaRealWnd.h"

#include <new>

#include "QimbaGenericBitmap.h"
#include "QimbaLayer.h"
#include "QimbaLayerCtrl.h"
#include "QimbaRealWndData.h"
#include "QimbaSetup.h"
#include "inner/MVDebug.h"
#include "inner/MVLog.h"

CQimbaRealWnd::CQimbaRealWnd() : m_pData(new (std::nothrow) CQimbaRealWndData) {
  if (!MV_CHECK(NULL != m_pData)) return;
  m_pData->m_pWndBitmap = QimbaCreateBitmapObject(QimbaGetBitsPixel());
  MV_ASSERT(NULL != m_pData->m_pWndBitmap);
  m_pData->m_LayerCtrl.SetWindow(this);
}

CQimbaRealWnd::~CQimbaRealWnd() {
  if (NULL == m_pData) return;
  delete m_pData->m_pWndBitmap;
  delete m_pData->m_pFromBitmap;
  delete m_pData->m_pMixedBitmap;
  m_pData->m_pWndBitmap = m_pData->m_pFromBitmap = m_pData->m_pMixedBitmap = NULL;
  // By now no layer may hold the capture and each registered message must have been unregistered,
  // because it is UnRegisterMsg that frees the layer lists in the map.
  MV_CHECK(0 == GetData()->m_curCaptureLayer);
  MV_CHECK(GetData()->m_MsgLayerMap.IsEmpty());
  delete m_pData;
  m_pData = NULL;
}

CQimbaRealWndData* CQimbaRealWnd::GetData() const {
  MV_CHECK(NULL != m_pData);
  return m_pData;
}

CQimbaLayerCtrl* CQimbaRealWnd::GetLayerCtrl() const { return &GetData()->m_LayerCtrl; }

// The last child of the root counts as the topmost dialog, so the order of the root's children
// decides who gets keys and missed presses.
CQimbaLayer* CQimbaRealWnd::TopDlg() const { return GetData()->m_LayerCtrl.RootLayer()->GetLastChild(); }

BOOL CQimbaRealWnd::FitToClient(CQimbaGenericBitmap* pBmp) {
  RECT rc;
  ::GetClientRect(m_hWnd, &rc);
  const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
  // A bitmap of the right size is kept with its pixels; one of another size is emptied so that the
  // next line creates it anew. A 240 x 320 bitmap in a 320 x 240 client area is emptied and
  // recreated as 320 x 240.
  if (pBmp->IsLoaded() && (pBmp->GetWidth() != cx || pBmp->GetHeight() != cy)) pBmp->Empty();
  if (!pBmp->IsLoaded()) pBmp->CreateDIB(cx, cy);
  return pBmp->IsLoaded();
}

void CQimbaRealWnd::OnPaint(HDC hDC, RECT rcPaint) {
  if (::IsRectEmpty(&rcPaint)) return;
  CQimbaGenericBitmap* pWndBmp = GetData()->m_pWndBitmap;
  if (NULL == pWndBmp) return;
  FitToClient(pWndBmp);

  // Invalidations the layers raise while they draw would only schedule more
  // drawing of what is being drawn now.
  SetInvalidate(FALSE);
  GetData()->m_LayerCtrl.Draw(pWndBmp, rcPaint);
  SetInvalidate(TRUE);

  // The hook runs before the hue copy is made, so whatever it draws into the image is shifted too.
  OnPaintWndBmp(pWndBmp);
  const int cx = rcPaint.right - rcPaint.left, cy = rcPaint.bottom - rcPaint.top;
  CQimbaGenericBitmap* pHueBmp = GetOffsetHueBmp(pWndBmp, &rcPaint);
  if (NULL != pHueBmp) {
    // The shifted copy holds just the paint rectangle, so it is read from 0, 0; the window bitmap
    // covers the client area and is read at the rectangle's own position. For rcPaint (10, 20, 60,
    // 50) either branch copies 50 x 30 pixels to (10, 20).
    pHueBmp->BltToDc(hDC, rcPaint.left, rcPaint.top, cx, cy, 0, 0, SRCCOPY);
    delete pHueBmp;
  } else {
    pWndBmp->BltToDc(hDC, rcPaint.left, rcPaint.top, cx, cy, rcPaint.left, rcPaint.top, SRCCOPY);
  }
}

BOOL CQimbaRealWnd::PaintWnd(CQimbaGenericBitmap* pWndBmp) {
  if (!MV_CHECK(NULL != pWndBmp)) return FALSE;
  if (!MV_CHECK(::IsWindow(m_hWnd))) return FALSE;
  if (!MV_CHECK(pWndBmp->IsLoaded())) return FALSE;
  RECT rc;
  ::GetClientRect(m_hWnd, &rc);
  const int cx = pWndBmp->GetWidth(), cy = pWndBmp->GetHeight();
  // The image is copied without scaling, so it must match the client area exactly.
  if (cx != rc.right - rc.left || cy != rc.bottom - rc.top) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("CQimbaRealWnd::PaintWnd failed, the size of pWndBmp is not match the window size"));
    return FALSE;
  }
  HDC hdc = ::GetDC(m_hWnd);
  OnPaintWndBmp(pWndBmp);
  CQimbaGenericBitmap* pHueBmp = GetOffsetHueBmp(pWndBmp, NULL);
  CQimbaGenericBitmap* pShown = (NULL != pHueBmp) ? pHueBmp : pWndBmp;
  const BOOL bPainted = pShown->BltToDc(hdc, 0, 0, cx, cy, 0, 0, SRCCOPY);
  // Without a shift pHueBmp is null and the delete does nothing; pWndBmp stays with the caller in
  // both cases.
  delete pHueBmp;
  ::ReleaseDC(m_hWnd, hdc);
  return bPainted;
}

CQimbaGenericBitmap* CQimbaRealWnd::GetCurWndBmp() {
  if (!MV_CHECK(::IsWindow(m_hWnd))) return NULL;
  CQimbaGenericBitmap* pBmp = QimbaCreateBitmapObject(QimbaGetBitsPixel());
  if (NULL == pBmp) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("CQimbaRealWnd::GetCurWndBmp, Create Bitmap failed"));
    return NULL;
  }
  RECT rc;
  ::GetClientRect(m_hWnd, &rc);
  if (!pBmp->CreateDIB(rc.right - rc.left, rc.bottom - rc.top)) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("CQimbaRealWnd::GetCurWndBmp, CreateDIB failed"));
    delete pBmp;
    return NULL;
  }
  // The tree is drawn here without the hue shift and without the OnPaintWndBmp hook, as PaintWnd
  // applies both when such an image is shown.
  GetData()->m_LayerCtrl.Draw(pBmp, rc);
  return pBmp;
}

CQimbaGenericBitmap* CQimbaRealWnd::GetLastWndBmp() {
  CQimbaGenericBitmap* pWndBmp = GetData()->m_pWndBitmap;
  // Until a paint has composed an image there is nothing to copy, so a fresh rendering takes its
  // place.
  if (NULL == pWndBmp || !pWndBmp->IsLoaded()) return GetCurWndBmp();
  CQimbaGenericBitmap* pCopy = NULL;
  if (!pWndBmp->MakeACopy(&pCopy) || NULL == pCopy) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("in CQimbaRealWnd::GetLastWndBmp, pWndBitmap->MakeACopy failed"));
    return NULL;
  }
  return pCopy;
}

CQimbaGenericBitmap* CQimbaRealWnd::CreateMixedBitmap() {
  MV_ASSERT(::IsWindow(m_hWnd));
  CQimbaRealWndData* pData = GetData();
  if (NULL == pData->m_pMixedBitmap) {
    pData->m_pMixedBitmap = QimbaCreateBitmapObject(QimbaGetBitsPixel());
    if (NULL == pData->m_pMixedBitmap) {
      MvWriteLogW(MV_LOG_ERROR, TEXT("CQimbaRealWnd::CreateMixedBitmap, Can not create bitmap object, nBitsPixel = %d"),
                  QimbaGetBitsPixel());
      return NULL;
    }
  }
  if (!FitToClient(pData->m_pMixedBitmap)) {
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    MvWriteLogW(MV_LOG_ERROR,
                TEXT("CQimbaRealWnd::CreateMixedBitmap, Can not create bitmap object, width = %d, height = %d"),
                (int)(rc.right - rc.left), (int)(rc.bottom - rc.top));
    // The object is dropped rather than kept without pixels, so the next call starts again with a
    // new one.
    delete pData->m_pMixedBitmap;
    pData->m_pMixedBitmap = NULL;
    return NULL;
  }
  return pData->m_pMixedBitmap;
}

void CQimbaRealWnd::SetOffsetHue(int nHue) {
  if (nHue == GetData()->m_nOffsetHue) return;
  GetData()->m_nOffsetHue = nHue;
  // The shift is applied while painting, so the whole client area has to be painted again to show
  // it.
  InvalidateRect(NULL, TRUE);
}

int CQimbaRealWnd::GetOffsetHue() const { return GetData()->m_nOffsetHue; }

CQimbaGenericBitmap* CQimbaRealWnd::GetOffsetHueBmp(CQimbaGenericBitmap* pBitmap, const RECT* lpRect) {
  if (!MV_CHECK(NULL != pBitmap)) return NULL;
  const int nHue = GetData()->m_nOffsetHue;
  // SetOffsetHue stores any number, so the range is enforced here: 180 is applied, while 181
  // counts as no shift, just like 0.
  if (0 == nHue || nHue < -180 || nHue > 180 || !pBitmap->IsLoaded()) return NULL;
  RECT rc = {0, 0, pBitmap->GetWidth(), pBitmap->GetHeight()};
  if (NULL != lpRect) rc = *lpRect;
  CQimbaGenericBitmap* pRetBmp = QimbaCreateBitmapObject(pBitmap->GetBitsPixel());
  if (NULL == pRetBmp) {
    MvWriteLogA(MV_LOG_ERROR, "%s::GetOffsetHueBmp, call QimbaCreateBitmapObject fail", "CQimbaRealWnd");
    return NULL;
  }
  const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
  if (!pRetBmp->CreateDIB(cx, cy)) {
    MvWriteLogA(MV_LOG_ERROR, "%s::GetOffsetHueBmp, call pRetBmp->CreateDIB fail", "CQimbaRealWnd");
    delete pRetBmp;
    return NULL;
  }
  // The shift works on a copy because the window bitmap outlives the paint: shifted in place,
  // areas that are not redrawn would be shifted again by the next one.
  pRetBmp->BitBlt(0, 0, cx, cy, pBitmap, rc.left, rc.top, SRCCOPY);
  pRetBmp->SetHSLOffsetHue(nHue);
  return pRetBmp;
}

void CQimbaRealWnd::FreeBmpRes() { GetData()->m_LayerCtrl.FreeBmpRes(); }
