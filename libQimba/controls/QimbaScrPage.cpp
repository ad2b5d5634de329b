/*
 * Turns a click on the track beside the thumb into a page step or a jump of the thumb. The axis is
 * taken from the enclosing scroll bar while the properties are read, and a click then compares the
 * point with the thumb's rectangle. In step mode only the notify layer is told and the thumb is
 * left alone; in jump mode the thumb is moved first and its new position reported.
 */
#include "controls/QimbaScrPage.h"

#include "QimbaXmlElem.h"
#include "controls/QimbaScrThumb.h"
#include "controls/QimbaScroll.h"
#include "controls/ScrollParent.h"
#include "inner/MVDebug.h"

struct CQimbaScrPageData {
  int m_nOrientation = SCROLL_TYPE_NONE;
  int m_nClickMode = PAGE_CLICK_STEP;
  BOOL m_bReadOnly = FALSE;
  CQimbaScroll* m_pScroll = NULL;
};

CQimbaScrPage::CQimbaScrPage() : m_pPageData(new CQimbaScrPageData) {}

CQimbaScrPage::~CQimbaScrPage() { delete m_pPageData; }

CQimbaScrPageData* CQimbaScrPage::GetPageData() const {
  MV_ASSERT(NULL != m_pPageData);
  return m_pPageData;
}

BOOL CQimbaScrPage::SetProperties(CQimbaXmlElem* pCreateElem) {
  if (!MV_CHECK(NULL != pCreateElem)) return FALSE;
  BOOL bRet = CQimbaLayer::SetProperties(pCreateElem);
  CQimbaScrPageData* pData = GetPageData();
  CQimbaScroll* pScroll = GetScroll();
  // Without a typed scroll bar above it the orientation stays SCROLL_TYPE_NONE, and clicks on the
  // track then have no effect.
  if (NULL != pScroll && SCROLL_TYPE_H == pScroll->GetScrollType()) pData->m_nOrientation = SCROLL_TYPE_H;
  if (NULL != pScroll && SCROLL_TYPE_V == pScroll->GetScrollType()) pData->m_nOrientation = SCROLL_TYPE_V;
  const WCHAR* pClick = pCreateElem->GetAttr(TEXT("click"));
  if (NULL != pClick && 0 == _wcsicmp(pClick, TEXT("pos"))) pData->m_nClickMode = PAGE_CLICK_POS;
  const WCHAR* pReadOnly = pCreateElem->GetAttr(TEXT("readonly"));
  pData->m_bReadOnly = (NULL != pReadOnly && 0 == _wcsicmp(pReadOnly, TEXT("true"))) ? TRUE : FALSE;
  return bRet;
}

int CQimbaScrPage::GetOrientation() const { return GetPageData()->m_nOrientation; }

int CQimbaScrPage::GetClickMode() const { return GetPageData()->m_nClickMode; }

BOOL CQimbaScrPage::IsReadOnly() const { return GetPageData()->m_bReadOnly; }

CQimbaScroll* CQimbaScrPage::GetScroll() {
  CQimbaScrPageData* pData = GetPageData();
  if (NULL == pData->m_pScroll) pData->m_pScroll = MvGetParentScroll(this);
  return pData->m_pScroll;
}

void CQimbaScrPage::OnLButtonDown(UINT nFlags, POINT pt) {
  (void)nFlags;
  if (!GetPageData()->m_bReadOnly) PageClick(pt);
}

void CQimbaScrPage::PageClick(POINT pt) {
  CQimbaScroll* pScroll = GetScroll();
  if (NULL == pScroll) return;
  CQimbaLayer* pThumbLayer = pScroll->GetThumbLayer();
  if (NULL == pThumbLayer) return;
  RECT rcPage, rcThumb;
  GetWindowRect(&rcPage);
  pThumbLayer->GetWindowRect(&rcThumb);
  // PtInRect leaves out the right and bottom edges: a thumb from 40 to 60 covers 40 to 59, so a
  // click at 60 is already beside it.
  if (!PtInRect(&rcPage, pt) || PtInRect(&rcThumb, pt)) return;
  CQimbaScrPageData* pData = GetPageData();
  CQimbaLayer* pNotify = pScroll->GetNotifyLayer();
  if (PAGE_CLICK_STEP == pData->m_nClickMode) {
    if (SCROLL_TYPE_H == pData->m_nOrientation) {
      // With the thumb's left edge at 40, a click at 30 pages left and one at 70 pages right.
      pt.x <= rcThumb.left ? pNotify->OnScrollPageLeft(pScroll) : pNotify->OnScrollPageRight(pScroll);
    } else if (SCROLL_TYPE_V == pData->m_nOrientation) {
      pt.y <= rcThumb.top ? pNotify->OnScrollPageUp(pScroll) : pNotify->OnScrollPageDown(pScroll);
    }
    return;
  }
  // Only a thumb can be placed.
  if (!pThumbLayer->IsKindOf(TEXT("CQimbaScrThumb"))) return;
  if (SCROLL_TYPE_H == pData->m_nOrientation) {
    // Moved before the report, so that a receiver asking for the thumb's rectangle gets the new
    // position.
    static_cast<CQimbaScrThumb*>(pThumbLayer)->JumpTo(pt);
    pNotify->OnScrollHThumbPos(pScroll);
  } else if (SCROLL_TYPE_V == pData->m_nOrientation) {
    static_cast<CQimbaScrThumb*>(pThumbLayer)->JumpTo(pt);
    pNotify->OnScrollVThumbPos(pScroll);
  }
}
