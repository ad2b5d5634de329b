/*
 * Turns a held press on an arrow button into a series of scroll reports. A press captures the
 * pointer, reports once and starts a timer; timer ticks repeat the report until a release or a
 * lost capture goes through Release, which ends the press and its timer. The enclosing scroll bar
 * is looked up when first needed, and the reports go to that scroll bar's notify layer with the
 * scroll bar as sender. Nothing here moves the thumb.
 */
#include "controls/QimbaScrBtn.h"

#include "QimbaXmlElem.h"
#include "controls/QimbaScroll.h"
#include "controls/ControlStyleName.h"
#include "controls/ScrollParent.h"
#include "inner/MVDebug.h"

namespace {
const UINT kRepeatTimer = 1;
const UINT kFirstDelay = 500;
const UINT kRepeatDelay = 60;
}  // namespace

struct CQimbaScrBtnData {
  WCHAR m_szStyle[64] = {0};
  WCHAR m_szDownStyle[64] = {0};
  int m_nStep = SCROLL_STEP_LINE;
  BOOL m_bPressed = FALSE;
  int m_nKind = SCROLL_BTN_NONE;
  BOOL m_bFirstDelay = FALSE;
  BOOL m_bRepeating = FALSE;
  // Filled by GetScroll on first success; a failed lookup is tried again at the next report.
  CQimbaScroll* m_pScroll = NULL;
  BOOL m_bUpdateAtOnce = FALSE;
};

CQimbaScrBtn::CQimbaScrBtn() : m_pBtnData(new CQimbaScrBtnData) {}

CQimbaScrBtn::~CQimbaScrBtn() { delete m_pBtnData; }

CQimbaScrBtnData* CQimbaScrBtn::GetBtnData() const {
  MV_ASSERT(NULL != m_pBtnData);
  return m_pBtnData;
}

BOOL CQimbaScrBtn::SetProperties(CQimbaXmlElem* pCreateElem) {
  if (!MV_CHECK(NULL != pCreateElem)) return FALSE;
  BOOL bRet = CQimbaLayer::SetProperties(pCreateElem);
  CQimbaScrBtnData* pData = GetBtnData();
  const WCHAR* pStep = pCreateElem->GetAttr(TEXT("step"));
  if (NULL != pStep && 0 == _wcsicmp(pStep, TEXT("line"))) pData->m_nStep = SCROLL_STEP_LINE;
  if (NULL != pStep && 0 == _wcsicmp(pStep, TEXT("page"))) pData->m_nStep = SCROLL_STEP_PAGE;
  MvCopyStyleName(pData->m_szStyle, pCreateElem->GetAttr(TEXT("style")));
  MvCopyStyleName(pData->m_szDownStyle, pCreateElem->GetAttr(TEXT("down.style")));
  // The direction comes from the layer's own name, not from an attribute. With another name the
  // kind stays as it was, at first SCROLL_BTN_NONE, for which Fire reports nothing.
  if (IsEqualName(TEXT("left")))
    pData->m_nKind = SCROLL_BTN_LEFT;
  else if (IsEqualName(TEXT("right")))
    pData->m_nKind = SCROLL_BTN_RIGHT;
  else if (IsEqualName(TEXT("up")))
    pData->m_nKind = SCROLL_BTN_UP;
  else if (IsEqualName(TEXT("down")))
    pData->m_nKind = SCROLL_BTN_DOWN;
  return bRet;
}

int CQimbaScrBtn::GetStep() const { return GetBtnData()->m_nStep; }

int CQimbaScrBtn::GetBtnKind() const { return GetBtnData()->m_nKind; }

BOOL CQimbaScrBtn::IsPressed() const { return GetBtnData()->m_bPressed; }

void CQimbaScrBtn::SetUpdateAtOnce(BOOL bUpdateAtOnce) { GetBtnData()->m_bUpdateAtOnce = bUpdateAtOnce; }

void CQimbaScrBtn::OnLButtonDown(UINT nFlags, POINT pt) {
  (void)nFlags, (void)pt;
  CQimbaScrBtnData* pData = GetBtnData();
  pData->m_bPressed = TRUE;
  SetCapture();
  if (0 != pData->m_szDownStyle[0]) {
    SetStyle(pData->m_szDownStyle);
    if (pData->m_bUpdateAtOnce && NULL != GetWindow()) GetWindow()->UpdateWindow();
  }
  Fire();
  SetTimer(kRepeatTimer, kFirstDelay);
  pData->m_bFirstDelay = TRUE;
}

void CQimbaScrBtn::OnTimer(UINT nIDEvent) {
  (void)nIDEvent;
  CQimbaScrBtnData* pData = GetBtnData();
  // A tick that arrives after the release must not scroll any further.
  if (!pData->m_bPressed) return;
  // The first tick swaps the long delay for the short one, so a button held from 0 ms reports at
  // about 0, 500, 560 and 620 ms.
  if (pData->m_bFirstDelay) {
    KillTimer(kRepeatTimer);
    SetTimer(kRepeatTimer, kRepeatDelay);
    pData->m_bFirstDelay = FALSE;
  } else {
    pData->m_bRepeating = TRUE;
  }
  Fire();
}

void CQimbaScrBtn::OnLButtonUp(UINT nFlags, POINT pt) {
  (void)nFlags, (void)pt;
  Release();
}

void CQimbaScrBtn::OnCaptureLost() { Release(); }

void CQimbaScrBtn::Release() {
  CQimbaScrBtnData* pData = GetBtnData();
  // Release and capture loss both lead here. Because the flag is cleared before ReleaseCapture, an
  // OnCaptureLost arriving from that call returns here and the cleanup runs once.
  if (!pData->m_bPressed) return;
  pData->m_bPressed = FALSE;
  ReleaseCapture();
  KillTimer(kRepeatTimer);
  pData->m_bFirstDelay = FALSE;
  if (0 != pData->m_szStyle[0]) SetStyle(pData->m_szStyle);
  pData->m_bRepeating = FALSE;
}

CQimbaScroll* CQimbaScrBtn::GetScroll() {
  CQimbaScrBtnData* pData = GetBtnData();
  if (NULL == pData->m_pScroll) pData->m_pScroll = MvGetParentScroll(this);
  return pData->m_pScroll;
}

void CQimbaScrBtn::Fire() {
  CQimbaScrBtnData* pData = GetBtnData();
  if (SCROLL_BTN_NONE == pData->m_nKind) return;
  CQimbaScroll* pScroll = GetScroll();
  if (NULL == pScroll) return;
  CQimbaLayer* pNotify = pScroll->GetNotifyLayer();
  BOOL bLine = SCROLL_STEP_LINE == pData->m_nStep;
  switch (pData->m_nKind) {
    case SCROLL_BTN_UP:
      bLine ? pNotify->OnScrollLineUp(pScroll) : pNotify->OnScrollPageUp(pScroll);
      break;
    case SCROLL_BTN_DOWN:
      bLine ? pNotify->OnScrollLineDown(pScroll) : pNotify->OnScrollPageDown(pScroll);
      break;
    case SCROLL_BTN_LEFT:
      bLine ? pNotify->OnScrollLineLeft(pScroll) : pNotify->OnScrollPageLeft(pScroll);
      break;
    case SCROLL_BTN_RIGHT:
      bLine ? pNotify->OnScrollLineRight(pScroll) : pNotify->OnScrollPageRight(pScroll);
      break;
    default:
      break;
  }
}
