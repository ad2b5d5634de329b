// Creation of child layers from XML elements, and the layer's styles.
#include "QimbaLayer.h"

#include <new>

#include "QimbaBgItem.h"
#include "QimbaBgItemCtrl.h"
#include "QimbaLayerData.h"
#include "QimbaLoadBitmap.h"
#include "QimbaXmlElem.h"
#include "inner/MVDebug.h"
#include "inner/MVLog.h"
#include "inner/QuickStack.h"

// Builds layers below an existing layer from a tree of XML elements and gives them their styles.
// CreateAllChilds walks the elements parents first, has the layer control create a layer for each,
// then hands the element to SetProperties, which loads the named styles. Both style setters look a
// name up through the layer's dialog, so the layer needs a dialog at or above it in the tree
// before it is styled. SetStyle replaces the look in use, with KeepHeldLooks first taking extra
// references on the old look's bitmaps. A failing element stops the walk, and the layers made
// before it stay in the tree.
BOOL CQimbaLayer::CreateAllChilds(CQimbaXmlElem* pElem, CQimbaLayer** ppFirstCreated) {
  if (NULL != ppFirstCreated) *ppFirstCreated = NULL;
  if (!MV_CHECK(NULL != pElem)) return FALSE;
  // An element without children counts as success with no first layer, even when this layer has no
  // control yet.
  if (NULL == pElem->GetFirstChild()) return TRUE;
  CQimbaLayerCtrlLink* pCtrl = GetLayerCtrl();
  if (NULL == pCtrl) return FALSE;

  typedef CQuickPair<CQimbaXmlElem*, CQimbaLayer*> ElemLayer;
  // While walking, the top of the stack equals cur: the element whose children are being visited
  // and the layer that is their parent.
  CQuickStack<ElemLayer> tmpStack;
  ElemLayer cur;
  cur.first = pElem;
  cur.second = this;
  tmpStack.Push(cur);

  CQimbaLayer* pFirst = NULL;
  BOOL bOk = TRUE;
  CQimbaXmlElem* pCurElem = pElem->GetFirstChild();
  while (NULL != pCurElem) {
    const WCHAR* pType = pCurElem->GetAttr(TEXT("type"));
    if (NULL == pType) {
      MvWriteLogW(MV_LOG_ERROR, TEXT("Create layer from XML element failed, no type attributes"));
      bOk = FALSE;
      break;
    }
    const WCHAR* pName = pCurElem->GetAttr(TEXT("name"));
    // An empty type is bad input, not a broken precondition of the registry.
    CQimbaLayer* pNew = 0 == pType[0] ? NULL : pCtrl->CreateLayer(cur.second, pType, pName);
    if (NULL == pNew) {
      MvWriteLogW(MV_LOG_ERROR, TEXT("Create layer from XML element failed, the type is %s"), pType);
      bOk = FALSE;
      break;
    }
    // Comes after CreateLayer has linked the layer, since the style lookup climbs to the dialog
    // through the parents. OnLoad has already run by now, so it does not see these styles.
    pNew->SetProperties(pCurElem);
    if (NULL == pFirst) pFirst = pNew;

    if (NULL != pCurElem->GetFirstChild()) {
      cur.first = pCurElem;
      cur.second = pNew;
      // Deeper than the stack: refused rather than attached to the wrong parent.
      if (!tmpStack.Push(cur)) {
        bOk = FALSE;
        break;
      }
      pCurElem = pCurElem->GetFirstChild();
    } else if (NULL != pCurElem->GetNextSibling()) {
      pCurElem = pCurElem->GetNextSibling();
    } else {
      // Climb until an element with a next sibling; pElem's own siblings are
      // outside the subtree.
      pCurElem = NULL;
      ElemLayer up;
      // For children A (with child a1) and B: after a1 the pair of A is popped, B is its next
      // sibling, and the new top, pElem with this layer, becomes the parent of B. After B the pair
      // of pElem is popped, which ends the walk with an empty stack.
      while (tmpStack.Pop(&up)) {
        if (up.first == pElem) break;
        if (NULL != up.first->GetNextSibling()) {
          pCurElem = up.first->GetNextSibling();
          cur = *tmpStack.Top();
          break;
        }
      }
    }
  }
  // A walk that broke off leaves its open parents on the stack; they are dropped so that the check
  // below reports only a fault of the walk itself.
  if (!bOk) {
    ElemLayer discard;
    while (tmpStack.Pop(&discard)) {
    }
  }
  if (!MV_CHECK(tmpStack.IsStackEmpty())) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("exception in CQimbaLayer::CreateAllChilds, the stack must be empty"));
    bOk = FALSE;
  }
  if (NULL != ppFirstCreated) *ppFirstCreated = bOk ? pFirst : NULL;
  return bOk;
}

// A missing or empty attribute leaves that style as it is, and a style that cannot be loaded is
// only logged. FALSE is returned for a null element alone.
BOOL CQimbaLayer::SetProperties(CQimbaXmlElem* pCreateElem) {
  if (!MV_CHECK(NULL != pCreateElem)) return FALSE;
  const WCHAR* pStyle = pCreateElem->GetAttr(TEXT("style"));
  const WCHAR* pCommonStyle = pCreateElem->GetAttr(TEXT("common.style"));
  // The common style first, so that the merge of SetStyle sees it.
  if (NULL != pCommonStyle && 0 != *pCommonStyle && !SetCommonStyle(pCommonStyle)) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("In CQimbaLayer::SetProperties, Set common style %s failed"), pCommonStyle);
  }
  if (NULL != pStyle && 0 != *pStyle && !SetStyle(pStyle)) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("In CQimbaLayer::SetProperties, Set style %s failed"), pStyle);
  }
  return TRUE;
}

namespace {

// The dialog's style file is reached through the layer control, which knows
// the dialog class.
BOOL LoadDlgStyle(CQimbaLayer* pLayer, const WCHAR* pStyleName, CQimbaStyle* pStyle, CQimbaLayer*& rpDlg) {
  CQimbaLayer* pDlg = pLayer->GetDlg();
  // Set before the null test, so that the caller's log can tell a layer outside any dialog from a
  // style the dialog lacks.
  rpDlg = pDlg;
  if (NULL == pDlg) return FALSE;
  CQimbaLayerCtrlLink* pCtrl = pLayer->GetLayerCtrl();
  if (NULL == pCtrl) return FALSE;
  return pCtrl->GetDlgStyleData(pDlg, pStyleName, pStyle);
}

// Which layer asked for the style, and where it was looked for.
void LogStyleNotFound(CQimbaLayer* pLayer, CQimbaLayer* pDlg, const WCHAR* pStyleName) {
  const WCHAR* pLayerName = NULL != pLayer->GetName() && 0 != *pLayer->GetName() ? pLayer->GetName() : TEXT("(unnamed)");
  if (NULL == pDlg) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("style %s not found: layer %s is in no dialog, and styles come from a dialog's style file"),
                pStyleName, pLayerName);
    return;
  }
  MvWriteLogW(MV_LOG_ERROR, TEXT("style %s not found for layer %s: not in the style file of dialog %s, or unreadable"),
              pStyleName, pLayerName, NULL != pDlg->GetName() ? pDlg->GetName() : TEXT(""));
}

}  // namespace

BOOL CQimbaLayer::SetStyle(const WCHAR* pStyleName) {
  if (!MV_CHECK(NULL != pStyleName)) return FALSE;
  if (!MV_CHECK(0 != *pStyleName)) return FALSE;
  // Loaded into a local first: when the lookup fails, the layer keeps its present look.
  CQimbaStyle style;
  CQimbaLayer* pDlg = NULL;
  if (!LoadDlgStyle(this, pStyleName, &style, pDlg)) {
    LogStyleNotFound(this, pDlg, pStyleName);
    MvWriteLogW(MV_LOG_ERROR, TEXT("Can not load style %s"), pStyleName);
    return FALSE;
  }
  CQimbaLayerData* pData = GetData();
  // The merge gives back the bitmaps of the look shown so far.
  KeepHeldLooks(pData->m_Style.GetBgItemCtrl());
  pData->m_Style.MergeStyle(&pData->m_CommonStyle, &style);
  InvalidateLayer(NULL);
  return TRUE;
}

// Loads straight into the stored common style and neither merges nor redraws; the layer's look
// takes it up at the next SetStyle.
BOOL CQimbaLayer::SetCommonStyle(const WCHAR* pCommonStyleName) {
  if (!MV_CHECK(NULL != pCommonStyleName)) return FALSE;
  if (!MV_CHECK(0 != *pCommonStyleName)) return FALSE;
  CQimbaLayer* pDlg = NULL;
  if (!LoadDlgStyle(this, pCommonStyleName, &GetData()->m_CommonStyle, pDlg)) {
    LogStyleNotFound(this, pDlg, pCommonStyleName);
    MvWriteLogW(MV_LOG_ERROR, TEXT("Can not load the style %s"), pCommonStyleName);
    return FALSE;
  }
  return TRUE;
}

CQimbaStyle* CQimbaLayer::GetStyle() const { return &GetData()->m_Style; }
CQimbaStyle* CQimbaLayer::GetCommonStyle() const { return &GetData()->m_CommonStyle; }

// Adds one reference per distinct bitmap ID. IDs differing only in letter case count as the same,
// so items holding "a" and "A" add a single entry, and repeated style changes do not pile up
// duplicates.
void CQimbaLayer::KeepHeldLooks(CQimbaBgItemCtrl* pItems) {
  CMvList<CQimbaLoadBitmap*>& kept = GetData()->m_KeptLooks;
  for (CQimbaBgItem* pItem = pItems->GetHead(); NULL != pItem; pItem = pItems->GetNext(pItem)) {
    const WCHAR* pID = pItem->GetHeldBitmapID();
    if (NULL == pID) continue;
    BOOL bKept = FALSE;
    for (MvPos pos = kept.GetHeadPosition(); NULL != pos && !bKept;) {
      // GetNext returns the entry at pos and moves pos on, so it must be called exactly once per
      // round.
      bKept = 0 == _wcsicmp(kept.GetNext(pos)->GetResID(), pID);
    }
    if (bKept) continue;
    // The bitmap is cached, so this takes one more reference and reads nothing.
    CQimbaLoadBitmap* pKeep = new (std::nothrow) CQimbaLoadBitmap(pID);
    if (NULL == pKeep) continue;
    // The list owns its entries and takes only those with a bitmap; one that has none, or that the
    // list cannot store, is deleted here.
    if (NULL == pKeep->GetBitmap() || NULL == kept.AddTail(pKeep)) delete pKeep;
  }
}

void CQimbaLayer::ReleaseKeptLooks() {
  CMvList<CQimbaLoadBitmap*>& kept = GetData()->m_KeptLooks;
  // The list holds plain pointers, so the objects are deleted one by one before RemoveAll drops
  // the entries.
  for (MvPos pos = kept.GetHeadPosition(); NULL != pos;) delete kept.GetNext(pos);
  kept.RemoveAll();
}
