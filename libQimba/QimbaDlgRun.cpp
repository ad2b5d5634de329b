// Running a dialog inside its window: modeless as the root's only child, or
// modal on top of the dialogs shown, with a message loop of its own and the
// show and close transitions of its style file.
#include "QimbaDlg.h"

#include "QimbaDlgData.h"
#include "QimbaWndAnimate.h"
#include "RealWnd.h"
#include "inner/MVDebug.h"
#include "inner/MVLog.h"

namespace {

// Every call into the window goes through one of these; a dialog whose
// control has no window yet shows nothing and answers FALSE.
BOOL WndMoveWindow(CQimbaLayerWndLink* pWnd, const RECT* lpRect) {
  return NULL != pWnd && pWnd->MoveWindow(lpRect, TRUE);
}
BOOL WndPostNull(CQimbaLayerWndLink* pWnd) { return NULL != pWnd && pWnd->PostMessage(WM_NULL, 0, 0); }
BOOL WndApply(CQimbaLayerWndLink* pWnd) { return NULL != pWnd && pWnd->Apply(NULL); }
BOOL WndPlay(CQimbaLayerWndLink* pWnd, CQimbaWndAnimate* pAnimate) {
  return NULL != pWnd && pWnd->Play(&pAnimate, 1, TRUE);
}
void WndInvalidateAll(CQimbaLayerWndLink* pWnd) {
  if (NULL != pWnd) pWnd->InvalidateRect(NULL, TRUE);
}

// The dialog's window takes the dialog's rectangle; an empty one leaves
// nothing of the dialog on the screen, which is worth a line.
void MoveToDlgRect(CQimbaDlg* pDlg, const RECT* lpRect, const WCHAR* pCaller) {
  if (IsRectEmpty(lpRect)) {
    MvWriteLogW(MV_LOG_WARNING, TEXT("CQimbaDlg::%s, dialog %s has no window rectangle (the body's windowrect): its ")
                                TEXT("window is empty"), pCaller, pDlg->GetName());
  }
  WndMoveWindow(pDlg->GetWindow(), lpRect);
}

const WCHAR* AnimateName(BOOL bIn) { return bIn ? TEXT("in") : TEXT("out"); }

}  // namespace

BOOL CQimbaDlg::PrepareAnimate(BOOL bIn) {
  if (!DoesHaveAnimate(AnimateName(bIn))) return FALSE;
  return WndApply(GetWindow());
}

BOOL CQimbaDlg::PlayAnimate(BOOL bIn) {
  CQimbaWndAnimate* pAnimate = GetWndAnimate(AnimateName(bIn));
  if (NULL == pAnimate) return FALSE;
  BOOL bRet = WndPlay(GetWindow(), pAnimate);
  delete pAnimate;
  return bRet;
}

BOOL CQimbaDlg::RunModeless() {
  CQimbaLayerCtrlLink* pLayerCtrl = GetLayerCtrl();
  if (NULL == pLayerCtrl) return FALSE;
  CQimbaLayer* pRoot = pLayerCtrl->RootLayer();
  if (NULL != pRoot->GetFirstChild()) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("CQimbaDlg::RunModeless failed, RunModeless only works in there is no child in "
                                   "GetLayerCtrl()->RootLayer()"));
    return FALSE;
  }
  MoveToDlgRect(this, &GetData()->m_rcWnd, TEXT("RunModeless"));
  pRoot->AppendChild(this);
  GetData()->m_DlgRunWay = DLG_RUN_IN_MODELESS;
  SendOnInitLayer();
  OnShowDlg();
  return TRUE;
}

BOOL CQimbaDlg::EndModeless() {
  CQimbaLayerCtrlLink* pLayerCtrl = GetLayerCtrl();
  if (NULL == pLayerCtrl) return FALSE;
  if (!MV_CHECK(DLG_RUN_IN_MODELESS == GetData()->m_DlgRunWay)) return FALSE;
  CQimbaLayer* pRoot = pLayerCtrl->RootLayer();
  if (1 != pRoot->GetChildCount()) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("CQimbaDlg::EndModeless only works when RootLayer has one child and the child "
                                   "runs in modeless"));
    return FALSE;
  }
  if (this != pRoot->GetLastChild()) {
    MvWriteLogW(MV_LOG_ERROR,
                TEXT("CQimbaDlg::EndModeless failed ,the last child of root layers is not the caller layer"));
    return FALSE;
  }
  pRoot->RemoveTail();
  GetData()->m_DlgRunWay = DLG_RUN_NONE;
  return TRUE;
}

int CQimbaDlg::DoModal() {
  CQimbaLayerCtrlLink* pLayerCtrl = GetLayerCtrl();
  if (NULL == pLayerCtrl) return 0;
  CQimbaDlgData* pData = GetData();
  CQimbaLayer* pRoot = pLayerCtrl->RootLayer();
  pData->m_bEndModal = FALSE;

  CQimbaLayer* pPrev = pRoot->GetLastChild();
  BOOL bAnimIn = FALSE;
  BOOL bEnablePrev = FALSE;
  if (NULL == pPrev) {
    MoveToDlgRect(this, &pData->m_rcWnd, TEXT("DoModal"));
    bAnimIn = PrepareAnimate(TRUE);
  } else if (pPrev->IsLayerEnabled()) {
    // The root carries dialogs only.
    MV_ASSERT(pPrev->IsKindOf(TEXT("CQimbaDlg")));
    bAnimIn = PrepareAnimate(TRUE);
    pPrev->EnableLayer(FALSE, FALSE);
    bEnablePrev = TRUE;
  }

  pRoot->AppendChild(this);
  pData->m_DlgRunWay = DLG_RUN_IN_MODAL;
  SendOnInitLayer();
  OnShowDlg();
  if (bAnimIn) PlayAnimate(TRUE);

  // Being the root's last child, this dialog alone gets input meanwhile.
  while (!pData->m_bEndModal) {
    MSG msg;
    BOOL bRet = ::GetMessageW(&msg, NULL, 0, 0);
    // 0 is WM_QUIT, which this loop consumes; -1 is an error.
    if (0 == bRet || -1 == bRet) break;
    if (!CRealWnd::IsIgnoreMsg(&msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
  // A loop left by WM_QUIT or an error ends the run as well: no EndDialog may
  // report success for a dialog that no longer runs.
  pData->m_DlgRunWay = DLG_RUN_NONE;

  // The close transition starts from the image with this dialog still shown.
  BOOL bAnimOut = PrepareAnimate(FALSE);
  pRoot->RemoveTail();
  if (bEnablePrev) pPrev->EnableLayer(TRUE, FALSE);
  if (bAnimOut) PlayAnimate(FALSE);
  WndInvalidateAll(GetWindow());
  return pData->m_nModalResult;
}

BOOL CQimbaDlg::EndDialog(int nResult) {
  CQimbaDlgData* pData = GetData();
  if (!MV_CHECK(DLG_RUN_IN_MODAL == pData->m_DlgRunWay)) return FALSE;
  pData->m_nModalResult = nResult;
  pData->m_bEndModal = TRUE;
  // Wakes the loop's GetMessageW when no message is queued.
  WndPostNull(GetWindow());
  pData->m_DlgRunWay = DLG_RUN_NONE;
  return TRUE;
}
