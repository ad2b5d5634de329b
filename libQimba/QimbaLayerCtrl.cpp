// The layer control's tree: the root layer, the ID index, creation of layers
// by class name and deletion of subtrees.
#include "QimbaLayerCtrl.h"

#include <new>

#include "QimbaLayer.h"
#include "QimbaLayerCtrlData.h"
#include "QimbaXmlDoc.h"
#include "QimbaXmlElem.h"
#include "inner/MVDebug.h"
#include "inner/MVLog.h"
#include "inner/QuickStack.h"

// Owns the root layer and the ID index, creates layers by class name and deletes whole subtrees.
// Creation runs in a fixed order: make and check the object, set its control, link it to its
// parent, register ID and name, then call OnLoad. Deletion takes the ID out of the index before
// the object is freed, so the index and the tree stay in step. The constructor prepares the index
// and the three orderings before it makes the root, because registering the root already uses the
// index. The tree walks use a bounded stack instead of recursion.
CQimbaLayerCtrl::CQimbaLayerCtrl() : m_pData(new (std::nothrow) CQimbaLayerCtrlData) {
  if (!MV_CHECK(NULL != m_pData)) return;
  m_pData->m_IdMap.InitHashTable(401, TRUE);
  m_pData->m_DrawList.Construct(CQimbaLayer::GetDrawPreOffset(), CQimbaLayer::GetDrawNextOffset());
  m_pData->m_InputList.Construct(CQimbaLayer::GetInputNextOffset());
  m_pData->m_NeedDrawList.Construct(CQimbaLayer::GetNeedDrawNextOffset());
  InitBody();
}

// The root is made directly, because impCreateLayer demands a parent. It still gets its control,
// ID and name before OnLoad, like other layers.
void CQimbaLayerCtrl::InitBody() {
  CQimbaLayerCtrlData* pData = GetData();
  pData->m_pBody = new (std::nothrow) CQimbaLayer;
  if (!MV_CHECK(NULL != GetData()->m_pBody)) return;
  pData->m_pBody->SetLayerCtrl(this);
  InitLayerInfo(pData->m_pBody, TEXT("__root_of_body__"));
  pData->m_pBody->OnLoad();
  pData->m_pBody->SetLayerContainer(TRUE);
}

CQimbaLayerCtrl::~CQimbaLayerCtrl() {
  if (NULL == m_pData) return;
  if (NULL != m_pData->m_pBody) {
    // DeleteLayer refuses the root, so the root is deleted here. Other layers must have been
    // deleted before: those still registered keep their index entries and are reported by the
    // check below.
    impDeleteElement(m_pData->m_pBody);
    m_pData->m_pBody = NULL;
  }
  if (!MV_CHECK(GetData()->m_IdMap.IsEmpty())) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("In CQimbaLayerCtrl::~CQimbaLayerCtrl, detect some layer is not free"));
  }
  delete m_pData;
  m_pData = NULL;
}

CQimbaLayerCtrlData* CQimbaLayerCtrl::GetData() const {
  MV_CHECK(NULL != m_pData);
  return m_pData;
}

CQimbaLayer* CQimbaLayerCtrl::RootLayer() {
  MV_CHECK(NULL != GetData()->m_pBody);
  return GetData()->m_pBody;
}

// A null window is refused and leaves the one set earlier in place.
void CQimbaLayerCtrl::SetWindow(CQimbaLayerWndLink* pWindow) {
  if (!MV_CHECK(NULL != pWindow)) return;
  GetData()->m_pWindow = pWindow;
}

CQimbaLayerWndLink* CQimbaLayerCtrl::GetWindow() {
  MV_CHECK(NULL != GetData()->m_pWindow);
  return GetData()->m_pWindow;
}

CQimbaLayer* CQimbaLayerCtrl::GetLayerByID(UINT wID) const {
  CQimbaLayer* pLayer = NULL;
  // The mask matches the key used by InitLayerInfo, so 0x30012 and 0x0012 find the same layer.
  if (!GetData()->m_IdMap.Lookup(wID & 0xFFFF, pLayer)) return NULL;
  return pLayer;
}

// ---- Creating layers

CQimbaLayer* CQimbaLayerCtrl::impCreateLayer(CQimbaLayer* pParent, const WCHAR* pType) {
  if (!MV_CHECK(NULL != pType)) return NULL;
  if (!MV_CHECK(NULL != pParent)) return NULL;
  if (pParent == GetData()->m_pBody) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("CQimbaLayerCtrl::impCreateLayer, pParent can not be root layer"));
    return NULL;
  }
  CQimbaObject* pObject = QimbaCreateObject(pType);
  if (NULL == pObject) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("CQimbaLayerCtrl::impCreateLayer, can not create layer, type is %s"), pType);
    return NULL;
  }
  // The registry can make objects of other classes too, and the static_cast below checks nothing,
  // so the kind is tested first and a wrong object is deleted.
  if (!pObject->IsKindOf(TEXT("CQimbaLayer"))) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("CQimbaLayerCtrl::impCreateLayer, the type is not a kind of CQimbaLayer"));
    delete pObject;
    return NULL;
  }
  return static_cast<CQimbaLayer*>(pObject);
}

// The layer is linked, registered and named before OnLoad, so an override can already use its
// parent, ID and name. Code that adds a step must keep it ahead of OnLoad if overrides rely on it.
CQimbaLayer* CQimbaLayerCtrl::CreateLayer(CQimbaLayer* pParent, const WCHAR* pType, const WCHAR* pName) {
  CQimbaLayer* pLayer = impCreateLayer(pParent, pType);
  if (NULL == pLayer) return NULL;
  pLayer->SetLayerCtrl(this);
  pParent->AppendChild(pLayer);
  InitLayerInfo(pLayer, pName);
  pLayer->OnLoad();
  return pLayer;
}

CQimbaLayer* CQimbaLayerCtrl::CreateLayerAfter(CQimbaLayer* pParent, CQimbaLayer* pAfterThis,
                                               const WCHAR* pType, const WCHAR* pName) {
  CQimbaLayer* pLayer = impCreateLayer(pParent, pType);
  if (NULL == pLayer) return NULL;
  pLayer->SetLayerCtrl(this);
  // With children A and B, passing A gives A, new, B, while null gives new, A, B.
  if (NULL == pAfterThis)
    pParent->AddHeadChild(pLayer);
  else
    pParent->InsertAfter(pAfterThis, pLayer);
  InitLayerInfo(pLayer, pName);
  pLayer->OnLoad();
  return pLayer;
}

void CQimbaLayerCtrl::InitLayerInfo(CQimbaLayer* pNode, const WCHAR* pName) {
  if (!MV_CHECK(NULL != pNode)) return;
  DWORD dwID = GetData()->m_IdAllocator.GetID();
  // The ID is stored in the layer even when none was free; impDeleteElement therefore compares the
  // indexed pointer and does not rely on the ID alone.
  pNode->SetLayerID(dwID);
  // With every ID in use the layer stays out of the index rather than
  // displacing another one (the allocator has logged it).
  if (WUNIQUEID_NONE != dwID) GetData()->m_IdMap.SetAt(dwID & 0xFFFF, pNode);
  pNode->SetName(NULL != pName ? pName : TEXT(""));
}

CQimbaLayer* CQimbaLayerCtrl::CreateLayerByXmlStr(CQimbaLayer* pParent, const WCHAR* pXmlStr) {
  if (!MV_CHECK(NULL != pXmlStr)) return NULL;
  if (!MV_CHECK(NULL != pParent)) return NULL;
  if (pParent == GetData()->m_pBody) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("CQimbaLayerCtrl::CreateLayerByXmlStr, pParent can not be root layer"));
    return NULL;
  }
  CQimbaXmlDoc doc;
  if (!doc.LoadXmlStr(pXmlStr)) return NULL;
  CQimbaXmlElem* pRootElem = doc.GetRootElem();
  if (NULL == pRootElem) {
    // A document of comments or declarations alone: reported like a failed
    // check, without stopping.
    MvWriteLogA(MV_LOG_ERROR, "%s,check(%s)fail", "CQimbaLayerCtrl::CreateLayerByXmlStr", "NULL != pRootElem");
    return NULL;
  }
  CQimbaLayer* pFirst = NULL;
  // A null result does not always mean failure: a root element without children succeeds and also
  // yields no first layer.
  if (!pParent->CreateAllChilds(pRootElem, &pFirst)) return NULL;
  return pFirst;
}

// ---- Deleting layers

void CQimbaLayerCtrl::impDeleteElement(CQimbaLayer* pNode) {
  if (!MV_CHECK(NULL != pNode)) return;
  // Only an ID the index holds for this very layer is given back: a dialog
  // that failed before it was registered owns none.
  DWORD dwID = pNode->GetLayerID();
  CQimbaLayer* pIndexed = NULL;
  if (GetData()->m_IdMap.Lookup(dwID, pIndexed) && pIndexed == pNode) {
    // The key goes before the ID is released; otherwise the ID could be handed out again while the
    // index still names this layer.
    GetData()->m_IdMap.RemoveKey(dwID);
    GetData()->m_IdAllocator.ReleaseID(dwID);
  }
  delete pNode;
}

// Post-order from the last child, so that every layer deleted is the last
// child of its parent at that moment.
void CQimbaLayerCtrl::DeleteLayer(CQimbaLayer* pNode) {
  if (NULL == pNode) return;
  if (!MV_CHECK(pNode != RootLayer())) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("In CQimbaLayerCtrl::DeleteLayer, dont call delete root layer directly"));
    return;
  }
  // Unlinked first because the loop below follows previous brothers: a pNode still in its parent's
  // list would lead it on to delete them as well. A dialog that was never linked has no parent and
  // skips this.
  if (NULL != pNode->GetParent()) pNode->GetParent()->RemoveChild(pNode);

  CQuickStack<CQimbaLayer*> tmpStack;
  CQimbaLayer* pCur = pNode;
  for (;;) {
    while (NULL != pCur->GetLastChild()) {
      // Deeper than the stack: the rest stays undeleted rather than freed
      // while still linked.
      if (!tmpStack.Push(pCur)) return;
      pCur = pCur->GetLastChild();
    }
    // Read before the deletion, as the links live inside the layer. For P with children A and B,
    // and b1 under B, the order is b1, B, A, P.
    CQimbaLayer* pPre = pCur->GetPreBrother();
    if (NULL != pPre) {
      impDeleteElement(pCur);
      pCur = pPre;
      continue;
    }
    impDeleteElement(pCur);
    pCur = NULL;
    CQimbaLayer* pUp = NULL;
    // The last remaining child is gone, so its parents follow. A parent with a previous brother
    // stops the climb, since that brother's subtree comes next; the others are deleted on the
    // spot.
    while (tmpStack.Pop(&pUp)) {
      if (NULL != pUp->GetPreBrother()) {
        pCur = pUp;
        break;
      }
      impDeleteElement(pUp);
    }
    // The stack ran empty, which means pNode itself has been deleted.
    if (NULL == pCur) break;
    // pCur's children are gone: continue with its previous brother.
    pPre = pCur->GetPreBrother();
    impDeleteElement(pCur);
    pCur = pPre;
  }
  MV_CHECK(tmpStack.IsStackEmpty());
}

// Visits parents before children and starts below the root, whose own FreeBmpRes is not called.
void CQimbaLayerCtrl::FreeBmpRes() {
  CQimbaLayer* pRoot = RootLayer();
  if (NULL == pRoot) return;
  CQuickStack<CQimbaLayer*> tmpStack;
  CQimbaLayer* pCur = pRoot->GetFirstChild();
  while (NULL != pCur) {
    pCur->FreeBmpRes();
    // When the stack is full, Push fails and this layer's children are passed over; the walk goes
    // on with its brothers.
    if (NULL != pCur->GetFirstChild() && tmpStack.Push(pCur)) {
      pCur = pCur->GetFirstChild();
      continue;
    }
    // Climbs to the nearest ancestor with a next brother. For A (with child a1) and B, a1 has
    // none, so A is popped and B follows; after B the stack is empty and the walk ends.
    while (NULL == pCur->GetNextBrother()) {
      if (!tmpStack.Pop(&pCur)) {
        pCur = NULL;
        break;
      }
    }
    if (NULL != pCur) pCur = pCur->GetNextBrother();
  }
  MV_CHECK(tmpStack.IsStackEmpty());
}
