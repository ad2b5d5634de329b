// Input routing of the layered window: mouse to the layer under the pointer
// or the capture layer, keys to the topmost dialog, timers to their layer and
// registered messages to the layers that asked for them.
#include <new>

#include "QimbaLayer.h"
#include "QimbaLayerCtrl.h"
#include "QimbaRealWnd.h"
#include "QimbaRealWndData.h"
#include "QimbaRealWndDlg.h"
#include "inner/MVDebug.h"
#include "inner/MVLog.h"

// A layer that holds the capture gets the mouse wherever the pointer is, with no hit test.
// Otherwise the first layer in input order whose window rectangle contains the point wins, so that
// order settles overlaps.
CQimbaLayer* CQimbaRealWnd::GetLayerFromPoint(POINT pt) {
  CQimbaRealWndData* pData = GetData();
  if (NULL != pData->m_curCaptureLayer) {
    // A layer can still be recorded when the window itself no longer has the native capture; the
    // event then goes to no layer.
    if (::GetCapture() != m_hWnd) return NULL;
    MV_ASSERT(GetData()->m_curCaptureLayer->IsLayerEnabled());
    return pData->m_curCaptureLayer;
  }
  CQimbaLayerCtrl& ctrl = pData->m_LayerCtrl;
  for (CQimbaLayer* pLayer = ctrl.GetInputHead(); NULL != pLayer; pLayer = ctrl.GetInputNext(pLayer)) {
    RECT rc;
    pLayer->GetWindowRect(&rc);
    // PtInRect leaves out the right and bottom edges: a layer at (0, 0, 50, 20) is hit at x = 49
    // but not at x = 50.
    if (::PtInRect(&rc, pt)) return pLayer;
  }
  return NULL;
}

void CQimbaRealWnd::OnLButtonDown(UINT nFlags, POINT pt) {
  CQimbaLayer* pLayer = GetLayerFromPoint(pt);
  if (NULL != pLayer) {
    pLayer->OnLButtonDown(nFlags, pt);
    return;
  }
  CQimbaLayer* pDlg = TopDlg();
  if (NULL != pDlg) QimbaRealWndDlgLButtonDownMissed(pDlg, nFlags, pt);
}

void CQimbaRealWnd::OnLButtonUp(UINT nFlags, POINT pt) {
  CQimbaLayer* pLayer = GetLayerFromPoint(pt);
  if (NULL != pLayer) pLayer->OnLButtonUp(nFlags, pt);
}

void CQimbaRealWnd::OnMouseMove(UINT nFlags, POINT pt) {
  CQimbaLayer* pLayer = GetLayerFromPoint(pt);
  if (NULL != pLayer) pLayer->OnMouseMove(nFlags, pt);
}

void CQimbaRealWnd::OnLButtonDblClk(UINT nFlags, POINT pt) {
  CQimbaLayer* pLayer = GetLayerFromPoint(pt);
  if (NULL != pLayer) pLayer->OnLButtonDblClk(nFlags, pt);
}

void CQimbaRealWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  CQimbaLayer* pDlg = TopDlg();
  if (NULL != pDlg) pDlg->OnKeyDown(nChar, nRepCnt, nFlags);
}

void CQimbaRealWnd::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
  CQimbaLayer* pDlg = TopDlg();
  if (NULL != pDlg) pDlg->OnKeyUp(nChar, nRepCnt, nFlags);
}

void CQimbaRealWnd::OnTimer(UINT_PTR nIDEvent) {
  // The low word of a timer ID is the layer's ID and the high word the layer's own timer number:
  // 0x00030012 reaches layer 0x12 as timer 3. A low word of 0 names no layer and is dropped.
  const UINT wLayerID = (UINT)(nIDEvent & 0xFFFF);
  if (0 == wLayerID) return;
  CQimbaLayer* pLayer = GetData()->m_LayerCtrl.GetLayerByID(wLayerID);
  if (NULL != pLayer) pLayer->OnTimer(HIWORD((DWORD)nIDEvent));
}

LRESULT CQimbaRealWnd::DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  CMvList<CQimbaLayer*>* pList = NULL;
  // Default handling is only for messages without a list; a registered message goes to its layers
  // and skips CRealDlg altogether.
  if (!GetData()->m_MsgLayerMap.Lookup(nMsg, pList) || NULL == pList) {
    return CRealDlg::DefWindowProc(nMsg, wParam, lParam);
  }
  LRESULT lResult = 0;
  for (MvPos pos = pList->GetHeadPosition(); NULL != pos;) {
    // GetNext moves pos on before OnMessage runs. Each result replaces the one before, so the
    // layer registered last decides what the window returns: answers of 1 and then 0 give 0.
    lResult = pList->GetNext(pos)->OnMessage(nMsg, wParam, lParam);
  }
  return lResult;
}

// ---- Message registration

void CQimbaRealWnd::RegisterMsg(UINT nMsg, CQimbaLayer* pLayer) {
  if (!MV_CHECK(NULL != pLayer)) return;
  CMvMap<UINT, CMvList<CQimbaLayer*>*>& map = GetData()->m_MsgLayerMap;
  CMvList<CQimbaLayer*>* pList = NULL;
  if (!map.Lookup(nMsg, pList) || NULL == pList) {
    pList = new (std::nothrow) CMvList<CQimbaLayer*>(10);
    if (!MV_CHECK(0 != pList)) return;
    // A list that the map did not take has no other owner, so it is deleted at once.
    if (!map.SetAt(nMsg, pList)) {
      delete pList;
      return;
    }
  }
  // Duplicates are not filtered: a layer registered twice is called twice per message and needs
  // two UnRegisterMsg calls.
  pList->AddTail(pLayer);
}

void CQimbaRealWnd::UnRegisterMsg(UINT nMsg, CQimbaLayer* pLayer) {
  if (!MV_CHECK(NULL != pLayer)) return;
  CMvMap<UINT, CMvList<CQimbaLayer*>*>& map = GetData()->m_MsgLayerMap;
  CMvList<CQimbaLayer*>* pList = NULL;
  if (!map.Lookup(nMsg, pList) || NULL == pList) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("CQimbaRealWnd::UnRegisterMsg failed, nMsg %d is not registered"), (int)nMsg);
    return;
  }
  MvPos pos = pList->GetHeadPosition();
  while (NULL != pos && pList->GetAt(pos) != pLayer) pList->GetNext(pos);
  if (NULL == pos) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("CQimbaRealWnd::UnRegisterMsg failed, can not find the layer"));
    return;
  }
  pList->RemoveAt(pos);
  // The key goes together with its last layer, so that DefWindowProc returns to default handling
  // and the window's destructor finds the map empty.
  if (pList->IsEmpty()) {
    delete pList;
    map.RemoveKey(nMsg);
  }
}

// ---- Mouse capture

CQimbaLayer* CQimbaRealWnd::SetCapture(CQimbaLayer* pCaptureLayer) {
  if (!MV_CHECK(::IsWindow(m_hWnd))) return NULL;
  if (!MV_CHECK(NULL != pCaptureLayer)) return NULL;
  CQimbaRealWndData* pData = GetData();
  CQimbaLayer* pOldLayer = pData->m_curCaptureLayer;
  pData->m_bCaptureActive = TRUE;
  // The native capture is taken only when the window lacks it, so handing the capture from one
  // layer to another causes no native change.
  if (::GetCapture() != m_hWnd) ::SetCapture(m_hWnd);
  if (NULL != pOldLayer) {
    // The old layer is still the recorded one here, so a ReleaseCapture from its OnCaptureLost is
    // accepted. The new layer is recorded only afterwards; recorded earlier, it would make that
    // release be ignored as coming from a layer that is not the holder.
    pOldLayer->OnCaptureLost();
    // The old layer may release its capture from OnCaptureLost; the new one
    // must still hold the window's.
    pData->m_bCaptureActive = TRUE;
    if (::GetCapture() != m_hWnd) ::SetCapture(m_hWnd);
  }
  pData->m_curCaptureLayer = pCaptureLayer;
  return pOldLayer;
}

void CQimbaRealWnd::ReleaseCapture(CQimbaLayer* pLayer) {
  CQimbaRealWndData* pData = GetData();
  // Only the current holder can release: a late call from a layer that has been replaced must not
  // take the capture from its successor.
  if (pLayer != pData->m_curCaptureLayer || NULL == pLayer) return;
  // Cleared first, so that the WM_CAPTURECHANGED of the release does nothing.
  pData->m_bCaptureActive = FALSE;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  pData->m_curCaptureLayer = NULL;
}

CQimbaLayer* CQimbaRealWnd::GetCapture() { return GetData()->m_curCaptureLayer; }

void CQimbaRealWnd::OnCaptureChanged(HWND hWndNew) {
  (void)hWndNew;
  CQimbaRealWndData* pData = GetData();
  if (!pData->m_bCaptureActive) return;
  // Inside the class, GetCapture is the member function, so this asserts a recorded layer and not
  // the native capture.
  MV_ASSERT(0 != GetCapture());
  if (NULL == pData->m_curCaptureLayer) return;
  pData->m_curCaptureLayer->OnCaptureLost();
  // OnCaptureLost may have released the capture already, so flag and layer are read again; a layer
  // still recorded is released here.
  if (pData->m_bCaptureActive && NULL != pData->m_curCaptureLayer) ReleaseCapture(pData->m_curCaptureLayer);
}

// ---- Destruction of the native window

void CQimbaRealWnd::OnDestroy() {
  CQimbaLayer* pRoot = GetData()->m_LayerCtrl.RootLayer();
  const int nDlgs = pRoot->GetChildCount();
  if (0 == nDlgs) return;
  // Only a single dialog running modeless can be closed from here. With several dialogs, or one
  // that runs another way, the error is logged and the layers stay in the tree.
  if (nDlgs > 1) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("error in CQimbaRealWnd::OnDestroy, the QimbaDlgLayer was not closed normally"));
    return;
  }
  CQimbaLayer* pDlg = pRoot->GetFirstChild();
  if (!QimbaRealWndDlgEndModeless(pDlg)) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("error in CQimbaRealWnd::OnDestroy, the QimbaDlgLayer was not closed normally 2"));
    return;
  }
  // The dialog has been ended while still in the tree; only then is its layer deleted.
  GetData()->m_LayerCtrl.DeleteLayer(pDlg);
}
