// The layer control's orderings: the draw list (every layer in painting
// order), the input list (topmost candidate first, topmost dialog only) and
// the need-draw list of one drawing pass, and the drawing itself.
#include <new>

#include "QimbaLayer.h"
#include "QimbaLayerCtrl.h"
#include "QimbaLayerCtrlData.h"
#include "QimbaLayerData.h"
#include "inner/MVDebug.h"
#include "inner/QuickStack.h"
#include "inner/TestFillRect.h"

// Keeps three orderings of the layer tree and paints from them. A depth-first walk builds the draw
// list, each parent before its children and earlier brothers before later ones; a similar walk
// below the root's last child builds the input list in reverse. Draw has BuildNeedDrawList pick
// from the draw list the layers that show in the rectangle, then calls OnDraw on them bottom up.
// The links lie inside the layers, so the draw and input lists must be rebuilt after the tree
// changes.
void CQimbaLayerCtrl::ReBuildDrawList() {
  CQimbaLayer* pRoot = RootLayer();
  if (NULL == pRoot) return;
  CQimbaHTList& list = GetData()->m_DrawList;
  // The links of the layers are overwritten as they are appended.
  list = CQimbaHTList(CQimbaLayer::GetDrawPreOffset(), CQimbaLayer::GetDrawNextOffset());

  CQuickStack<CQimbaLayer*> tmpStack;
  CQimbaLayer* pCur = pRoot;
  while (NULL != pCur) {
    list.AddTail(pCur);
    // The parent waits on the stack while its subtree is walked. If Push fails, the walk goes on
    // with the brothers and the children stay out of the list.
    if (NULL != pCur->GetFirstChild() && tmpStack.Push(pCur)) {
      pCur = pCur->GetFirstChild();
      continue;
    }
    // The root has no brothers, so the climb ends there.
    while (NULL != pCur && NULL == pCur->GetNextBrother()) {
      if (!tmpStack.Pop(&pCur)) pCur = NULL;
    }
    if (NULL != pCur) pCur = pCur->GetNextBrother();
  }
  MV_CHECK(tmpStack.IsStackEmpty());
}

void CQimbaLayerCtrl::ReBuildInputList() {
  CQimbaLayer* pRoot = RootLayer();
  if (NULL == pRoot) return;
  CQimbaHList& list = GetData()->m_InputList;
  list = CQimbaHList();
  list.Construct(CQimbaLayer::GetInputNextOffset());

  CQimbaLayer* pTop = pRoot->GetLastChild();
  CQuickStack<CQimbaLayer*> tmpStack;
  CQimbaLayer* pCur = pTop;
  while (NULL != pCur) {
    BOOL bVisibleEnabled = pCur->IsLayerVisible() && pCur->IsLayerEnabled();
    BOOL bAccept = bVisibleEnabled && !pCur->IsLayerNoInput();
    // AddHead reverses the walk: dialog D with children A (child A1) and B is visited D, A, A1, B
    // and listed B, A1, A, D, so what is painted last is asked first.
    if (bAccept) list.AddHead(pCur);
    // IsLayerNoInput is TRUE for a container, so it is not listed itself, yet its children can be.
    // Any other layer that is not accepted shuts out its whole subtree.
    BOOL bDescend = bAccept || (bVisibleEnabled && pCur->IsLayerContainer());
    if (bDescend && NULL != pCur->GetFirstChild() && tmpStack.Push(pCur)) {
      pCur = pCur->GetFirstChild();
      continue;
    }
    // The walk stays inside the top dialog: its brothers are not visited.
    while (NULL != pCur && (pCur == pTop || NULL == pCur->GetNextBrother())) {
      if (pCur == pTop || !tmpStack.Pop(&pCur)) pCur = NULL;
    }
    if (NULL != pCur) pCur = pCur->GetNextBrother();
  }
  MV_CHECK(tmpStack.IsStackEmpty());
}

CQimbaLayer* CQimbaLayerCtrl::GetDrawHead() const { return (CQimbaLayer*)GetData()->m_DrawList.GetHead(); }
CQimbaLayer* CQimbaLayerCtrl::GetDrawTail() const { return (CQimbaLayer*)GetData()->m_DrawList.GetTail(); }

CQimbaLayer* CQimbaLayerCtrl::GetDrawNext(CQimbaLayer* pCurLayer) const {
  if (!MV_CHECK(NULL != pCurLayer)) return NULL;
  return (CQimbaLayer*)GetData()->m_DrawList.GetNext(pCurLayer);
}

CQimbaLayer* CQimbaLayerCtrl::GetDrawPre(CQimbaLayer* pCurLayer) const {
  if (!MV_CHECK(NULL != pCurLayer)) return NULL;
  return (CQimbaLayer*)GetData()->m_DrawList.GetPre(pCurLayer);
}

CQimbaLayer* CQimbaLayerCtrl::GetInputHead() const { return (CQimbaLayer*)GetData()->m_InputList.GetHead(); }

CQimbaLayer* CQimbaLayerCtrl::GetInputNext(CQimbaLayer* pCurLayer) const {
  if (!MV_CHECK(NULL != pCurLayer)) return NULL;
  return (CQimbaLayer*)GetData()->m_InputList.GetNext(pCurLayer);
}

CQimbaLayer* CQimbaLayerCtrl::GetNeedDrawHead() const {
  return (CQimbaLayer*)GetData()->m_NeedDrawList.GetHead();
}

CQimbaLayer* CQimbaLayerCtrl::GetNeedDrawNext(CQimbaLayer* pCurLayer) const {
  if (!MV_CHECK(NULL != pCurLayer)) return NULL;
  return (CQimbaLayer*)GetData()->m_NeedDrawList.GetNext(pCurLayer);
}

// From the top down, stopping once opaque layers cover rcUpdate; adding at
// the head gives the list in painting order.
void CQimbaLayerCtrl::BuildNeedDrawList(const RECT& rcUpdate) {
  CQimbaHList& list = GetData()->m_NeedDrawList;
  list = CQimbaHList();
  list.Construct(CQimbaLayer::GetNeedDrawNextOffset());
  int nWidth = rcUpdate.right - rcUpdate.left;
  int nHeight = rcUpdate.bottom - rcUpdate.top;
  // The list is already empty here, so an empty rectangle makes Draw paint nothing.
  if (nWidth <= 0 || nHeight <= 0) return;

  CTestFillRect mask;
  mask.CreateMask(nWidth, nHeight);
  for (CQimbaLayer* pLayer = GetDrawTail(); NULL != pLayer; pLayer = GetDrawPre(pLayer)) {
    if (pLayer->IsLayerNoDraw() || !pLayer->IsLayerVisible()) continue;
    RECT rcWnd, rcPart;
    pLayer->GetWindowRect(&rcWnd);
    if (!IntersectRect(&rcPart, &rcWnd, &rcUpdate)) continue;
    RECT rcMask = rcPart;
    // The mask starts at the corner of rcUpdate: with that corner at (100, 50), a part (120, 60,
    // 180, 90) becomes (20, 10, 80, 40).
    OffsetRect(&rcMask, -rcUpdate.left, -rcUpdate.top);
    if (mask.IsFilled(rcMask)) continue;
    pLayer->GetData()->m_rcNeedDraw = rcPart;
    list.AddHead(pLayer);
    // A transparent layer does not mark the mask, so the layers under it can still be listed.
    if (!pLayer->IsLayerTransparent() && mask.Fill(rcMask)) break;
  }
  mask.DestroyMask();
}

void CQimbaLayerCtrl::Draw(CQimbaGenericBitmap* pWndBmp, RECT rcDraw) {
  if (!MV_CHECK(NULL != pWndBmp)) return;
  BuildNeedDrawList(rcDraw);
  // The next link is read after OnDraw returns, so OnDraw must not rebuild the need-draw list.
  for (CQimbaLayer* pLayer = GetNeedDrawHead(); NULL != pLayer; pLayer = GetNeedDrawNext(pLayer)) {
    pLayer->OnDraw(pWndBmp, pLayer->GetData()->m_rcNeedDraw);
  }
}
