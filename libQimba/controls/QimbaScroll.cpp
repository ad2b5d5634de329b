/*
 * Gives the parts of a scroll bar a common point for its type, its track and thumb layers, and its
 * drag reports. The thumb calls the track notifications on every effective move; NotifyTrack reads
 * the thumb's place and passes on only changed positions at a limited rate.
 */
#include "controls/QimbaScroll.h"

#include "QimbaXmlElem.h"
#include "inner/MVDebug.h"

struct CQimbaScrollData {
  BOOL m_bAutoHide = FALSE;
  int m_nScrollType = SCROLL_TYPE_NONE;
  // A starting value far from usual positions, so the first report is not taken for a repeat.
  int m_nLastTrackPos = (int)0x80000001;
  DWORD m_dwLastTrackTime = 0;
  CQimbaLayer* m_pPage = NULL;
  CQimbaLayer* m_pThumb = NULL;
};

CQimbaScroll::CQimbaScroll() : m_pScrollData(new CQimbaScrollData) {}

CQimbaScroll::~CQimbaScroll() { delete m_pScrollData; }

CQimbaScrollData* CQimbaScroll::GetScrollData() const {
  MV_ASSERT(NULL != m_pScrollData);
  return m_pScrollData;
}

BOOL CQimbaScroll::SetProperties(CQimbaXmlElem* pCreateElem) {
  if (!MV_CHECK(NULL != pCreateElem)) return FALSE;
  BOOL bRet = CQimbaLayer::SetProperties(pCreateElem);
  CQimbaScrollData* pData = GetScrollData();
  const WCHAR* pType = pCreateElem->GetAttr(TEXT("scroll-type"));
  if (NULL != pType && 0 == _wcsicmp(pType, TEXT("H"))) pData->m_nScrollType = SCROLL_TYPE_H;
  if (NULL != pType && 0 == _wcsicmp(pType, TEXT("V"))) pData->m_nScrollType = SCROLL_TYPE_V;
  const WCHAR* pAutoHide = pCreateElem->GetAttr(TEXT("auto-hide"));
  if (NULL != pAutoHide && 0 == _wcsicmp(pAutoHide, TEXT("true"))) pData->m_bAutoHide = TRUE;
  SetLayerContainer(TRUE);
  return bRet;
}

int CQimbaScroll::GetScrollType() const { return GetScrollData()->m_nScrollType; }

BOOL CQimbaScroll::IsAutoHide() const { return GetScrollData()->m_bAutoHide; }

CQimbaLayer* CQimbaScroll::GetPageLayer() {
  CQimbaScrollData* pData = GetScrollData();
  // Only a child that was found is kept; until there is one, each call searches again.
  if (NULL == pData->m_pPage) pData->m_pPage = GetChildByName(TEXT("page"));
  return pData->m_pPage;
}

CQimbaLayer* CQimbaScroll::GetThumbLayer() {
  CQimbaScrollData* pData = GetScrollData();
  if (NULL == pData->m_pThumb) pData->m_pThumb = GetChildByName(TEXT("thumb"));
  return pData->m_pThumb;
}

void CQimbaScroll::NotifyVThumbTrack() { NotifyTrack(TRUE); }

void CQimbaScroll::NotifyHThumbTrack() { NotifyTrack(FALSE); }

void CQimbaScroll::NotifyTrack(BOOL bVert) {
  CQimbaLayer* pThumb = GetThumbLayer();
  if (NULL == pThumb) return;
  RECT rc;
  pThumb->GetWindowRect(&rc);
  int nPos = bVert ? rc.top : rc.left;
  CQimbaScrollData* pData = GetScrollData();
  DWORD dwNow = GetTickCount();
  // After a report at 1000 ms, a move at 1060 is dropped and one at 1100 passes. The unsigned
  // difference also holds across the tick count's wrap. Dropped positions are not queued.
  if (nPos == pData->m_nLastTrackPos || (DWORD)(dwNow - pData->m_dwLastTrackTime) < 100) return;
  // Stored before the receiver is called, so a track report made from inside its handler is
  // measured against this one.
  pData->m_dwLastTrackTime = dwNow;
  pData->m_nLastTrackPos = nPos;
  CQimbaLayer* pNotify = GetNotifyLayer();
  if (bVert)
    pNotify->OnScrollVThumbTrack(this);
  else
    pNotify->OnScrollHThumbTrack(this);
}
