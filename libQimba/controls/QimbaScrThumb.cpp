/*
 * Moves the thumb with the pointer and reports where it goes. A press takes the capture and notes
 * the pointer; moves and the release pass through DragTo, which turns pointer motion into an
 * offset for MoveTo, where the limits and the locked axis are applied. Track reports go through
 * the scroll bar, which throttles them, while the final position goes straight to its notify
 * layer. Drawing refits the middle piece of the background between the two end pieces.
 */
#include "controls/QimbaScrThumb.h"

#include "QimbaBgItem.h"
#include "QimbaBgItemCtrl.h"
#include "QimbaGenericBitmap.h"
#include "QimbaStyle.h"
#include "QimbaXmlElem.h"
#include "controls/QimbaScroll.h"
#include "controls/ControlStyleName.h"
#include "controls/ScrollParent.h"
#include "inner/MVDebug.h"

struct CQimbaScrThumbData {
  BOOL m_bMoveX = TRUE;
  BOOL m_bMoveY = TRUE;
  int m_nMinX = (int)0x80000001;
  int m_nMaxX = 0x7FFFFFFF;
  int m_nMinY = (int)0x80000001;
  int m_nMaxY = 0x7FFFFFFF;
  int m_nOrientation = SCROLL_TYPE_NONE;
  WCHAR m_szDragStyle[64] = {0};
  WCHAR m_szStyle[64] = {0};
  // The pointer position that DragTo last acted on; the next motion is measured from here.
  POINT m_ptLast = {-65535, -65535};
  BOOL m_bDragging = FALSE;
  BOOL m_bReadOnly = FALSE;
  CQimbaScroll* m_pScroll = NULL;
};

CQimbaScrThumb::CQimbaScrThumb() : m_pThumbData(new CQimbaScrThumbData) {}

CQimbaScrThumb::~CQimbaScrThumb() { delete m_pThumbData; }

CQimbaScrThumbData* CQimbaScrThumb::GetThumbData() const {
  MV_ASSERT(NULL != m_pThumbData);
  return m_pThumbData;
}

BOOL CQimbaScrThumb::SetProperties(CQimbaXmlElem* pCreateElem) {
  if (!MV_CHECK(NULL != pCreateElem)) return FALSE;
  BOOL bRet = CQimbaLayer::SetProperties(pCreateElem);
  CQimbaScrThumbData* pData = GetThumbData();
  CQimbaScroll* pScroll = GetScroll();
  int nType = NULL != pScroll ? pScroll->GetScrollType() : SCROLL_TYPE_NONE;
  // A thumb without a typed scroll bar keeps both move flags TRUE and SCROLL_TYPE_NONE: it can be
  // dragged freely, but no position is reported.
  if (SCROLL_TYPE_H == nType) {
    pData->m_nOrientation = SCROLL_TYPE_H;
    pData->m_bMoveX = TRUE;
    pData->m_bMoveY = FALSE;
  } else if (SCROLL_TYPE_V == nType) {
    pData->m_nOrientation = SCROLL_TYPE_V;
    pData->m_bMoveX = FALSE;
    pData->m_bMoveY = TRUE;
  }
  MvCopyStyleName(pData->m_szStyle, pCreateElem->GetAttr(TEXT("style")));
  MvCopyStyleName(pData->m_szDragStyle, pCreateElem->GetAttr(TEXT("drag.style")));
  const WCHAR* pReadOnly = pCreateElem->GetAttr(TEXT("readonly"));
  if (NULL != pReadOnly && 0 == _wcsicmp(pReadOnly, TEXT("true"))) {
    pData->m_bReadOnly = TRUE;
  } else {
    if (pData->m_bDragging) {
      pData->m_bDragging = FALSE;
      ReleaseCapture();
    }
    pData->m_bReadOnly = FALSE;
  }
  return bRet;
}

// The limits are only stored. A thumb already outside them stays there until the next MoveTo.
void CQimbaScrThumb::SetMoveLimits(int nMinX, int nMaxX, int nMinY, int nMaxY) {
  CQimbaScrThumbData* pData = GetThumbData();
  pData->m_nMinX = nMinX;
  pData->m_nMaxX = nMaxX;
  pData->m_nMinY = nMinY;
  pData->m_nMaxY = nMaxY;
}

int CQimbaScrThumb::GetOrientation() const { return GetThumbData()->m_nOrientation; }

BOOL CQimbaScrThumb::IsDragging() const { return GetThumbData()->m_bDragging; }

BOOL CQimbaScrThumb::IsReadOnly() const { return GetThumbData()->m_bReadOnly; }

CQimbaScroll* CQimbaScrThumb::GetScroll() {
  CQimbaScrThumbData* pData = GetThumbData();
  if (NULL == pData->m_pScroll) pData->m_pScroll = MvGetParentScroll(this);
  return pData->m_pScroll;
}

// A style may carry a position; the thumb stays where it is.
void CQimbaScrThumb::SetStyleInPlace(const WCHAR* pStyleName) {
  RECT rc;
  // Read before the style is applied, because SetStyle may move the layer and MoveLayer needs the
  // old rectangle.
  GetWindowRect(&rc);
  if (0 != pStyleName[0]) SetStyle(pStyleName);
  MoveLayer(&rc, TRUE);
}

void CQimbaScrThumb::OnLButtonDown(UINT nFlags, POINT pt) {
  (void)nFlags;
  CQimbaScrThumbData* pData = GetThumbData();
  if (pData->m_bReadOnly) return;
  pData->m_bDragging = TRUE;
  pData->m_ptLast = pt;
  SetCapture();
  if (0 != pData->m_szDragStyle[0]) SetStyleInPlace(pData->m_szDragStyle);
}

void CQimbaScrThumb::OnMouseMove(UINT nFlags, POINT pt) {
  (void)nFlags;
  CQimbaScrThumbData* pData = GetThumbData();
  if (pData->m_bReadOnly || !pData->m_bDragging) return;
  // A motion below the threshold of the thumb's axis reports nothing, not
  // even a position the receiver has not heard of yet.
  if (!DragTo(pt)) return;
  CQimbaScroll* pScroll = GetScroll();
  if (NULL == pScroll) return;
  if (SCROLL_TYPE_V == pData->m_nOrientation) pScroll->NotifyVThumbTrack();
  if (SCROLL_TYPE_H == pData->m_nOrientation) pScroll->NotifyHThumbTrack();
}

void CQimbaScrThumb::OnLButtonUp(UINT nFlags, POINT pt) {
  (void)nFlags;
  if (!GetThumbData()->m_bReadOnly) EndDrag(pt, TRUE);
}

// A lost capture ends the drag where the thumb stands: no last motion, no final report. The point
// is not used.
void CQimbaScrThumb::OnCaptureLost() { EndDrag(POINT{0, 0}, FALSE); }

void CQimbaScrThumb::EndDrag(POINT pt, BOOL bApply) {
  CQimbaScrThumbData* pData = GetThumbData();
  if (!pData->m_bDragging) return;
  // Cleared before ReleaseCapture, so that an OnCaptureLost arriving from that call finds no drag
  // to end and the final report below is still made once.
  pData->m_bDragging = FALSE;
  ReleaseCapture();
  if (bApply) {
    // The result is ignored on purpose of the final report: a release without further motion still
    // has to tell the receiver where the thumb ended, since the last track report may have been
    // held back.
    DragTo(pt);
    CQimbaScroll* pScroll = GetScroll();
    if (NULL != pScroll) {
      CQimbaLayer* pNotify = pScroll->GetNotifyLayer();
      if (SCROLL_TYPE_V == pData->m_nOrientation) pNotify->OnScrollVThumbPos(pScroll);
      if (SCROLL_TYPE_H == pData->m_nOrientation) pNotify->OnScrollHThumbPos(pScroll);
    }
  }
  SetStyleInPlace(pData->m_szStyle);
}

BOOL CQimbaScrThumb::DragTo(POINT pt) {
  CQimbaScrThumbData* pData = GetThumbData();
  int dx = pt.x - pData->m_ptLast.x;
  int dy = pt.y - pData->m_ptLast.y;
  // In whole pixels this means no motion at all along the axis. A horizontal thumb ignores a
  // purely vertical move, and m_ptLast then stays as it was.
  if (SCROLL_TYPE_H == pData->m_nOrientation && dx < 1 && dx > -1) return FALSE;
  if (SCROLL_TYPE_V == pData->m_nOrientation && dy < 1 && dy > -1) return FALSE;
  RECT rc;
  GetWindowRect(&rc);
  // With the last point at x 100, a pointer now at 103 and the thumb's left edge at 40, the offset
  // is 3 and the thumb goes to 43. Working with offsets keeps the spot where the thumb was gripped
  // under the pointer, whereas JumpTo places the corner itself.
  MoveTo(rc.left + dx, rc.top + dy, pData->m_bMoveX, pData->m_bMoveY);
  pData->m_ptLast = pt;
  return TRUE;
}

void CQimbaScrThumb::JumpTo(POINT pt) {
  CQimbaScrThumbData* pData = GetThumbData();
  MoveTo(pt.x, pt.y, pData->m_bMoveX, pData->m_bMoveY);
}

namespace {

// Both limits are allowed values. The upper one is applied last and wins if they are crossed: 5
// with limits 10 and 3 becomes 10, then 3.
int ClampTo(int n, int nMin, int nMax) {
  if (n <= nMin) n = nMin;
  if (n >= nMax) n = nMax;
  return n;
}

}  // namespace

void CQimbaScrThumb::MoveTo(int x, int y, BOOL bMoveX, BOOL bMoveY) {
  CQimbaScrThumbData* pData = GetThumbData();
  RECT rc;
  GetWindowRect(&rc);
  // A locked axis keeps the present coordinate and skips the limits, so the limits of the other
  // axis need not be set.
  x = bMoveX ? ClampTo(x, pData->m_nMinX, pData->m_nMaxX) : rc.left;
  y = bMoveY ? ClampTo(y, pData->m_nMinY, pData->m_nMaxY) : rc.top;
  SetLayerPos(x, y, 0, 0, 5);
  CQimbaScroll* pScroll = GetScroll();
  CQimbaLayer* pPage = NULL != pScroll ? pScroll->GetPageLayer() : NULL;
  if (NULL != pPage) pPage->InvalidateLayer(NULL);
}

void CQimbaScrThumb::OnDraw(CQimbaGenericBitmap* pWndBitmap, RECT rcDraw) {
  int nOrientation = GetThumbData()->m_nOrientation;
  CQimbaBgItemCtrl* pItems = GetStyle()->GetBgItemCtrl();
  CQimbaBgItem* pFix1 = NULL != pItems ? pItems->GetByName(TEXT("fix_1")) : NULL;
  CQimbaBgItem* pFix2 = NULL != pItems ? pItems->GetByName(TEXT("fix_2")) : NULL;
  CQimbaBgItem* pVar = NULL != pItems ? pItems->GetByName(TEXT("var")) : NULL;
  CQimbaGenericBitmap* pBmp1 = NULL != pFix1 ? pFix1->GetBitmap() : NULL;
  CQimbaGenericBitmap* pBmp2 = NULL != pFix2 ? pFix2->GetBitmap() : NULL;
  // The middle piece is refitted at each draw because the thumb's size or style may have changed.
  // For a horizontal thumb 100 wide with ends of 12 and 10, "var" spans 12 to 90. If one of the
  // three pieces is absent, the rectangles stay as the style has them.
  if (NULL != pVar && NULL != pBmp1 && NULL != pBmp2) {
    RECT rc;
    GetClientRect(&rc);
    if (SCROLL_TYPE_H == nOrientation) {
      rc.left += pBmp1->GetWidth();
      rc.right -= pBmp2->GetWidth();
      pVar->SetDstRect(&rc);
    } else if (SCROLL_TYPE_V == nOrientation) {
      rc.top += pBmp1->GetHeight();
      rc.bottom -= pBmp2->GetHeight();
      pVar->SetDstRect(&rc);
    }
  }
  CQimbaLayer::OnDraw(pWndBitmap, rcDraw);
}
