/*
 * Keeps a tree of layers and answers questions about it: parent, children, names, enclosing
 * dialog. The brother links sit in the layer itself, while the parent, child list, name and
 * controller sit in a separate data block. A layer must be given its controller through
 * SetLayerCtrl before children can be added to it or removed from it. Each successful change to
 * the tree ends by asking the controller to rebuild its draw and input lists, so those lists
 * follow the tree.
 */
#include "QimbaLayer.h"

#include <stddef.h>

#include <new>

#include "QimbaGenericBitmap.h"
#include "QimbaLayerData.h"
#include "inner/MVDebug.h"
#include "inner/MVLog.h"
#include "inner/QuickStack.h"

// The links are plain pointer members of a class with virtual functions;
// their offsets are fixed once the class is compiled, which is all the
// intrusive lists need.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
int CQimbaLayer::GetDrawPreOffset() { return (int)offsetof(CQimbaLayer, m_pPreDraw); }
int CQimbaLayer::GetDrawNextOffset() { return (int)offsetof(CQimbaLayer, m_pNextDraw); }
int CQimbaLayer::GetNeedDrawNextOffset() { return (int)offsetof(CQimbaLayer, m_pNextNeedDraw); }
int CQimbaLayer::GetInputNextOffset() { return (int)offsetof(CQimbaLayer, m_pNextInput); }
int CQimbaLayer::GetChildPreOffset() { return (int)offsetof(CQimbaLayer, m_pPreBrother); }
int CQimbaLayer::GetChildNextOffset() { return (int)offsetof(CQimbaLayer, m_pNextBrother); }
#pragma GCC diagnostic pop

// The data block is allocated without exceptions, so a failure leaves m_pData null; the destructor
// tests for that case.
CQimbaLayer::CQimbaLayer()
    : m_pPreDraw(NULL),
      m_pNextDraw(NULL),
      m_pNextNeedDraw(NULL),
      m_pPreBrother(NULL),
      m_pNextBrother(NULL),
      m_pNextInput(NULL),
      m_pData(new (std::nothrow) CQimbaLayerData) {
  if (!MV_CHECK(NULL != m_pData)) return;
  // The list finds the brother links inside each child by these offsets, so it needs them before
  // the first child is linked.
  m_pData->m_ChildList.Construct(GetChildPreOffset(), GetChildNextOffset());
  m_pData->m_Style.SetOwnerLayer(this);
}

// The data block goes last, because the steps before it still use it: RemoveChild, for one, clears
// this layer's parent through GetData.
CQimbaLayer::~CQimbaLayer() {
  if (NULL == m_pData) return;
  delete m_pData->m_pLayerBitmap;
  m_pData->m_pLayerBitmap = NULL;
  ReleaseKeptLooks();
  // The style points back at this layer, so the pointer is cleared before the layer goes away.
  m_pData->m_Style.SetOwnerLayer(NULL);
  // A layer that never got a controller skips this cleanup.
  if (NULL != m_pData->m_pLayerCtrl) {
    KillAllTimers();
    UnRegisterAllMsg();
    ReleaseCapture();
    if (NULL != GetParent()) GetParent()->RemoveChild(this);
  }
  delete m_pData;
  m_pData = NULL;
}

// The check does not end the call: a null block is still returned.
CQimbaLayerData* CQimbaLayer::GetData() const {
  MV_CHECK(NULL != m_pData);
  return m_pData;
}

void CQimbaLayer::SetLayerCtrl(CQimbaLayerCtrlLink* pLayerCtrl) {
  if (!MV_CHECK(NULL != pLayerCtrl)) return;
  GetData()->m_pLayerCtrl = pLayerCtrl;
}

// Null, after a failed check, for a layer that has no controller yet. The methods that change the
// tree test for this and return FALSE.
CQimbaLayerCtrlLink* CQimbaLayer::GetLayerCtrl() const {
  MV_CHECK(NULL != GetData()->m_pLayerCtrl);
  return GetData()->m_pLayerCtrl;
}

CQimbaLayerWndLink* CQimbaLayer::GetWindow() const {
  CQimbaLayerCtrlLink* pCtrl = GetLayerCtrl();
  if (NULL == pCtrl) return NULL;
  return pCtrl->GetWindow();
}

void CQimbaLayer::SetUserData(DWORD dwUserData) { GetData()->m_dwUserData = dwUserData; }
DWORD CQimbaLayer::GetUserData() const { return GetData()->m_dwUserData; }
// Only the low 16 bits are kept: 0x12345 is stored as 0x2345. The cast to WORD in GetLayerID
// therefore loses nothing.
void CQimbaLayer::SetLayerID(UINT wID) { GetData()->m_wLayerID = wID & 0xFFFF; }
WORD CQimbaLayer::GetLayerID() const { return (WORD)GetData()->m_wLayerID; }

LRESULT CQimbaLayer::OnMessage(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  (void)nMsg, (void)wParam, (void)lParam;
  return 0;
}

UINT CQimbaLayer::OnUserEvent(UINT nEvent, UINT nParam1, UINT nParam2) {
  (void)nEvent, (void)nParam1, (void)nParam2;
  return 0;
}

// ---- Tree navigation

CQimbaLayer* CQimbaLayer::GetParent() const { return GetData()->m_pParent; }
CQimbaLayer* CQimbaLayer::GetFirstChild() const { return (CQimbaLayer*)GetData()->m_ChildList.GetHead(); }
CQimbaLayer* CQimbaLayer::GetLastChild() const { return (CQimbaLayer*)GetData()->m_ChildList.GetTail(); }
int CQimbaLayer::GetChildCount() const { return GetData()->m_ChildList.GetCount(); }
CQimbaLayer* CQimbaLayer::GetChildAt(int nIndex) const { return (CQimbaLayer*)GetData()->m_ChildList.GetAt(nIndex); }

CQimbaLayer* CQimbaLayer::PreChild(CQimbaLayer* pCurLayer) const {
  if (!MV_CHECK(NULL != pCurLayer)) return NULL;
  return (CQimbaLayer*)GetData()->m_ChildList.GetPre(pCurLayer);
}

CQimbaLayer* CQimbaLayer::NextChild(CQimbaLayer* pCurLayer) const {
  if (!MV_CHECK(NULL != pCurLayer)) return NULL;
  return (CQimbaLayer*)GetData()->m_ChildList.GetNext(pCurLayer);
}

// A layer without a parent, or directly under the root, is its own notify layer; deeper layers
// answer with their parent.
CQimbaLayer* CQimbaLayer::GetNotifyLayer() {
  CQimbaLayer* pParent = GetParent();
  if (NULL == pParent || pParent->IsRootLayer()) return this;
  return pParent;
}

// The search starts at this layer, so a dialog finds itself. With no dialog on the way up, the
// check fails and null is returned.
CQimbaLayer* CQimbaLayer::GetDlg() {
  CQimbaLayer* pLayer = this;
  while (NULL != pLayer && !pLayer->IsKindOf(TEXT("CQimbaDlg"))) pLayer = pLayer->GetParent();
  MV_CHECK(NULL != pLayer);
  return pLayer;
}

// FALSE also for a layer without a controller.
BOOL CQimbaLayer::IsRootLayer() const {
  CQimbaLayerCtrlLink* pCtrl = GetLayerCtrl();
  return NULL != pCtrl && this == pCtrl->RootLayer();
}

void CQimbaLayer::RebuildLists(BOOL bDraw, BOOL bInput) {
  CQimbaLayerCtrlLink* pCtrl = GetLayerCtrl();
  if (NULL == pCtrl) return;
  if (bDraw) pCtrl->ReBuildDrawList();
  if (bInput) pCtrl->ReBuildInputList();
}

// ---- Changing the tree

namespace {
// Only LINK_BEFORE and LINK_AFTER use pPlace; LinkChild handles LINK_AFTER in its default branch.
enum { LINK_TAIL, LINK_HEAD, LINK_BEFORE, LINK_AFTER };
}

// Links a parentless layer into the child list; the callers have made every
// check of their own.
BOOL CQimbaLayer::LinkChild(CQimbaLayer* pNewChild, int nWhere, CQimbaLayer* pPlace) {
  CQimbaHTList& list = GetData()->m_ChildList;
  void* pLinked = NULL;
  switch (nWhere) {
    case LINK_TAIL: pLinked = list.AddTail(pNewChild); break;
    case LINK_HEAD: pLinked = list.AddHead(pNewChild); break;
    case LINK_BEFORE: pLinked = list.InsertBefore(pPlace, pNewChild); break;
    default: pLinked = list.InsertAfter(pPlace, pNewChild); break;
  }
  // When the list refuses the child, its parent stays null and nothing is rebuilt.
  if (NULL == pLinked) return FALSE;
  // The parent is set before the rebuild, so the controller sees a tree whose child list and
  // parent pointers agree.
  pNewChild->GetData()->m_pParent = this;
  RebuildLists(TRUE, TRUE);
  return TRUE;
}

// Unlike AddHeadChild, InsertBefore and InsertAfter, this one also works on the root layer.
BOOL CQimbaLayer::AppendChild(CQimbaLayer* pNewChild) {
  if (NULL == GetLayerCtrl()) return FALSE;
  if (!MV_CHECK(NULL != pNewChild)) return FALSE;
  // A layer has a single pair of brother links, so it can be in one child list at a time; it must
  // leave its old parent first.
  if (!MV_CHECK(NULL == pNewChild->GetParent())) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("CQimbaLayer::AppendChild failed, pNewChild->GetParent() must be NULL"));
    return FALSE;
  }
  return LinkChild(pNewChild, LINK_TAIL, NULL);
}

BOOL CQimbaLayer::AddHeadChild(CQimbaLayer* pNewChild) {
  if (NULL == GetLayerCtrl()) return FALSE;
  if (!MV_CHECK(NULL != pNewChild)) return FALSE;
  if (!MV_CHECK(NULL == pNewChild->GetParent())) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("CQimbaLayer::AddHeadChild failed, pNewChild->GetParent() must be NULL"));
    return FALSE;
  }
  if (!MV_CHECK(this != GetLayerCtrl()->RootLayer())) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("CQimbaLayer::AddHeadChild failed, RootLayer does not support AddHeadChild"));
    return FALSE;
  }
  return LinkChild(pNewChild, LINK_HEAD, NULL);
}

// A null pBeforeThis passes the place check and reaches the list unchanged.
BOOL CQimbaLayer::InsertBefore(CQimbaLayer* pBeforeThis, CQimbaLayer* pNewChild) {
  if (NULL == GetLayerCtrl()) return FALSE;
  if (!MV_CHECK(NULL != pNewChild)) return FALSE;
  if (!MV_CHECK(NULL == pNewChild->GetParent())) return FALSE;
  if (!MV_CHECK(this != GetLayerCtrl()->RootLayer())) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("CQimbaLayer::InsertBefore failed, root layer does not support insert before"));
    return FALSE;
  }
  // A place in another layer's list would link the child into that list and
  // break both lists and their counts.
  if (!MV_CHECK(NULL == pBeforeThis || this == pBeforeThis->GetParent())) return FALSE;
  return LinkChild(pNewChild, LINK_BEFORE, pBeforeThis);
}

BOOL CQimbaLayer::InsertAfter(CQimbaLayer* pAfterThis, CQimbaLayer* pNewChild) {
  if (NULL == GetLayerCtrl()) return FALSE;
  if (!MV_CHECK(NULL != pNewChild)) return FALSE;
  if (!MV_CHECK(NULL == pNewChild->GetParent())) return FALSE;
  if (!MV_CHECK(this != GetLayerCtrl()->RootLayer())) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("CQimbaLayer::InsertAfter failed, root layer does not support insert after"));
    return FALSE;
  }
  // A place in another layer's list would link the child into that list and
  // break both lists and their counts.
  if (!MV_CHECK(NULL == pAfterThis || this == pAfterThis->GetParent())) return FALSE;
  return LinkChild(pNewChild, LINK_AFTER, pAfterThis);
}

// The child is unlinked but not deleted, and with its parent cleared it can be added again
// elsewhere. The destructor calls this on the parent to take a dying layer out of the tree.
BOOL CQimbaLayer::RemoveChild(CQimbaLayer* pChild) {
  if (NULL == GetLayerCtrl()) return FALSE;
  if (!MV_CHECK(NULL != pChild)) return FALSE;
  if (!MV_CHECK(pChild->GetParent() == this)) return FALSE;
  GetData()->m_ChildList.Remove(pChild);
  pChild->GetData()->m_pParent = NULL;
  RebuildLists(TRUE, TRUE);
  return TRUE;
}

// FALSE when there are no children. The removed layer is neither deleted nor returned, so a caller
// that still needs it must fetch it with GetLastChild first.
BOOL CQimbaLayer::RemoveTail() {
  if (NULL == GetLayerCtrl()) return FALSE;
  if (0 == GetChildCount()) return FALSE;
  CQimbaLayer* pChild = (CQimbaLayer*)GetData()->m_ChildList.RemoveTail();
  MV_ASSERT(NULL != pChild);
  if (NULL == pChild) return FALSE;
  pChild->GetData()->m_pParent = NULL;
  RebuildLists(TRUE, TRUE);
  return TRUE;
}

// Changes the order among brothers; the parent stays the same, so m_pParent is not touched. With
// children A, B, C, calling C's MoveBefore(A) first leaves A, B and then gives C, A, B.
BOOL CQimbaLayer::MoveBefore(CQimbaLayer* pBeforeThis) {
  if (!MV_CHECK(this != pBeforeThis)) return FALSE;
  if (NULL == GetLayerCtrl()) return FALSE;
  CQimbaLayer* pParent = GetParent();
  if (NULL == pParent) {
    MvWriteLogA(MV_LOG_ERROR, "%s::MoveBefore, GetParent() return NULL", "CQimbaLayer");
    return FALSE;
  }
  if (pParent->IsRootLayer()) {
    MvWriteLogA(MV_LOG_ERROR, "%s::MoveBefore, the parent is root", "CQimbaLayer");
    return FALSE;
  }
  CQimbaHTList& list = pParent->GetData()->m_ChildList;
  // The brother test comes before Remove, so a refused move leaves the list as it was.
  if (NULL != pBeforeThis && NULL == list.Find(pBeforeThis, NULL)) {
    MvWriteLogA(MV_LOG_ERROR, "%s::MoveBefore, pBeforeThis is not a brother", "CQimbaLayer");
    return FALSE;
  }
  // Remove must come first: the layer's one pair of links cannot hold its old and new place at
  // once.
  list.Remove(this);
  list.InsertBefore(pBeforeThis, this);
  RebuildLists(TRUE, TRUE);
  // Both layers are invalidated after the rebuild, once the new order is in place.
  InvalidateLayer(NULL);
  if (NULL != pBeforeThis) pBeforeThis->InvalidateLayer(NULL);
  return TRUE;
}

// The mirror of MoveBefore, with the same checks and order of steps. With children A, B, C,
// calling A's MoveAfter(B) gives B, A, C.
BOOL CQimbaLayer::MoveAfter(CQimbaLayer* pAfterThis) {
  if (!MV_CHECK(this != pAfterThis)) return FALSE;
  if (NULL == GetLayerCtrl()) return FALSE;
  CQimbaLayer* pParent = GetParent();
  if (NULL == pParent) {
    MvWriteLogA(MV_LOG_ERROR, "%s::MoveAfter, GetParent() return NULL", "CQimbaLayer");
    return FALSE;
  }
  if (pParent->IsRootLayer()) {
    MvWriteLogA(MV_LOG_ERROR, "%s::MoveAfter, the parent is root", "CQimbaLayer");
    return FALSE;
  }
  CQimbaHTList& list = pParent->GetData()->m_ChildList;
  if (NULL != pAfterThis && NULL == list.Find(pAfterThis, NULL)) {
    MvWriteLogA(MV_LOG_ERROR, "%s::MoveAfter, pAfterThis is not a brother", "CQimbaLayer");
    return FALSE;
  }
  list.Remove(this);
  list.InsertAfter(pAfterThis, this);
  RebuildLists(TRUE, TRUE);
  InvalidateLayer(NULL);
  if (NULL != pAfterThis) pAfterThis->InvalidateLayer(NULL);
  return TRUE;
}

// ---- Names

void CQimbaLayer::SetName(const WCHAR* pName) {
  if (!MV_CHECK(NULL != pName)) return;
  GetData()->m_strName.SetString(pName);
}

const WCHAR* CQimbaLayer::GetName() const { return GetData()->m_strName.GetString(); }

// Case is ignored, so "Title" equals "TITLE"; GetChildByName and GetLayerByName inherit this.
BOOL CQimbaLayer::IsEqualName(const WCHAR* pName) const {
  if (!MV_CHECK(NULL != pName)) return FALSE;
  return 0 == _wcsicmp(pName, GetName());
}

// Looks at direct children only. When several share a name, the first in list order wins.
CQimbaLayer* CQimbaLayer::GetChildByName(const WCHAR* pChildName) const {
  if (!MV_CHECK(NULL != pChildName)) return NULL;
  if (!MV_CHECK(0 != *pChildName)) return NULL;
  for (CQimbaLayer* pChild = GetFirstChild(); NULL != pChild; pChild = pChild->GetNextBrother()) {
    if (0 != *pChild->GetName() && pChild->IsEqualName(pChildName)) return pChild;
  }
  return NULL;
}

// Walks depth first without recursion, testing a layer before its children and the children before
// its next brother. If R has no brother and holds A and B, and A holds A1, the order is R, A, A1,
// B. The first match ends the walk.
CQimbaLayer* CQimbaLayer::GetLayerByName(const WCHAR* pName) {
  if (!MV_CHECK(NULL != pName)) return NULL;
  if (!MV_CHECK(0 != *pName)) return NULL;
  CQuickStack<CQimbaLayer*> tmpStack;
  CQimbaLayer* pResult = NULL;
  CQimbaLayer* pCur = this;
  while (NULL != pCur) {
    if (0 != *pCur->GetName() && pCur->IsEqualName(pName)) {
      pResult = pCur;
      break;
    }
    // Going down, the parent is pushed so that the walk can later resume at that parent's next
    // brother.
    if (NULL != pCur->GetFirstChild()) {
      // A full stack ends the walk rather than losing the way back up.
      if (!tmpStack.Push(pCur)) break;
      pCur = pCur->GetFirstChild();
    } else if (NULL != pCur->GetNextBrother()) {
      pCur = pCur->GetNextBrother();
    } else {
      pCur = NULL;
      CQimbaLayer* pUp = NULL;
      // At the end of a branch, climbs until a popped layer has a next brother. The popped layers
      // were tested on the way down, so they are not tested again. If the stack runs out, pCur
      // stays null and the walk ends.
      while (tmpStack.Pop(&pUp)) {
        if (NULL != pUp->GetNextBrother()) {
          pCur = pUp->GetNextBrother();
          break;
        }
      }
    }
  }
  // A found layer leaves its ancestors on the stack; they are discarded.
  CQimbaLayer* pDiscard = NULL;
  // Pop fails once the stack is empty, which ends this loop.
  while (tmpStack.Pop(&pDiscard)) {
  }
  MV_CHECK(tmpStack.IsStackEmpty());
  return pResult;
}
