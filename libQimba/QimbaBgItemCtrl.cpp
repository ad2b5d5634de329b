/*
 * Keeps heap copies of background items in a linked list whose links are fields of the items
 * themselves. An insertion copies the given item, links the copy and returns it, or returns null
 * with the copy deleted when linking fails. Pointers handed out stay owned by the list and end
 * with Remove, RemoveAll, an assignment to the list or its destructor.
 */
#include "QimbaBgItemCtrl.h"

#include <stddef.h>

#include <new>

#include "inner/MVDebug.h"
#include "inner/QimbaHTList.h"

// The list is told where the two link fields sit inside an item, so it can chain items without
// knowing their type. The fields are private, which is why this class is a friend of the item
// class.
CQimbaBgItemCtrl::CQimbaBgItemCtrl()
    : m_pCtrlData(new (std::nothrow) CQimbaHTList((int)offsetof(CQimbaBgItem, m_pPreBgItem),
                                                  (int)offsetof(CQimbaBgItem, m_pNextBgItem))) {
  MV_CHECK(NULL != m_pCtrlData);
}

// Delegating creates the empty list first; AppendCopies needs it to exist.
CQimbaBgItemCtrl::CQimbaBgItemCtrl(const CQimbaBgItemCtrl& rhs) : CQimbaBgItemCtrl() {
  AppendCopies(rhs);
}

CQimbaBgItemCtrl& CQimbaBgItemCtrl::operator=(const CQimbaBgItemCtrl& rhs) {
  if (this == &rhs) return *this;
  RemoveAll();
  AppendCopies(rhs);
  return *this;
}

CQimbaBgItemCtrl::~CQimbaBgItemCtrl() {
  // The items go before the list object, since RemoveAll reaches them through it.
  if (NULL != m_pCtrlData) RemoveAll();
  delete m_pCtrlData;
}

CQimbaHTList* CQimbaBgItemCtrl::GetData() const {
  MV_CHECK(NULL != m_pCtrlData);
  return m_pCtrlData;
}

void CQimbaBgItemCtrl::AppendCopies(const CQimbaBgItemCtrl& rhs) {
  // Walking from the head and adding at the tail keeps the order. The list must not be its own
  // source: each step would add another item ahead of the walk, which is why assignment returns
  // early for itself.
  for (CQimbaBgItem* pItem = rhs.GetHead(); NULL != pItem; pItem = rhs.GetNext(pItem)) AddTail(*pItem);
}

int CQimbaBgItemCtrl::GetCount() const { return GetData()->GetCount(); }

CQimbaBgItem* CQimbaBgItemCtrl::GetHead() const { return (CQimbaBgItem*)GetData()->GetHead(); }

CQimbaBgItem* CQimbaBgItemCtrl::GetTail() const { return (CQimbaBgItem*)GetData()->GetTail(); }

CQimbaBgItem* CQimbaBgItemCtrl::GetNext(CQimbaBgItem* pCurBgItem) const {
  if (!MV_CHECK(NULL != pCurBgItem)) return NULL;
  return pCurBgItem->m_pNextBgItem;
}

CQimbaBgItem* CQimbaBgItemCtrl::GetPre(CQimbaBgItem* pCurBgItem) const {
  if (!MV_CHECK(NULL != pCurBgItem)) return NULL;
  return pCurBgItem->m_pPreBgItem;
}

CQimbaBgItem* CQimbaBgItemCtrl::GetAt(int nIndex) const { return (CQimbaBgItem*)GetData()->GetAt(nIndex); }

CQimbaBgItem* CQimbaBgItemCtrl::GetByName(const WCHAR* pName) const {
  if (!MV_CHECK(NULL != pName)) return NULL;
  for (CQimbaBgItem* pItem = GetHead(); NULL != pItem; pItem = pItem->m_pNextBgItem) {
    // The comparison is case-sensitive, and of several items with one name those behind the first
    // are not found.
    if (0 == wcscmp(pItem->GetName(), pName)) return pItem;
  }
  return NULL;
}

CQimbaBgItem* CQimbaBgItemCtrl::NewCopy(const CQimbaBgItem& bgItem) {
  CQimbaBgItem* pBgItem = new (std::nothrow) CQimbaBgItem(bgItem);
  MV_CHECK(NULL != pBgItem);
  return pBgItem;
}

// A copy the list refused to link would be lost: it goes at once.
CQimbaBgItem* CQimbaBgItemCtrl::Linked(CQimbaBgItem* pBgItem, void* pLinked) {
  if (NULL != pLinked) return pBgItem;
  delete pBgItem;
  return NULL;
}

CQimbaBgItem* CQimbaBgItemCtrl::AddHead(const CQimbaBgItem& bgItem) {
  CQimbaBgItem* pBgItem = NewCopy(bgItem);
  if (NULL == pBgItem) return NULL;
  return Linked(pBgItem, GetData()->AddHead(pBgItem));
}

CQimbaBgItem* CQimbaBgItemCtrl::AddTail(const CQimbaBgItem& bgItem) {
  CQimbaBgItem* pBgItem = NewCopy(bgItem);
  if (NULL == pBgItem) return NULL;
  return Linked(pBgItem, GetData()->AddTail(pBgItem));
}

CQimbaBgItem* CQimbaBgItemCtrl::InsertBefore(CQimbaBgItem* pBeforeThis, const CQimbaBgItem& bgItem) {
  CQimbaBgItem* pBgItem = NewCopy(bgItem);
  if (NULL == pBgItem) return NULL;
  return Linked(pBgItem, GetData()->InsertBefore(pBeforeThis, pBgItem));
}

CQimbaBgItem* CQimbaBgItemCtrl::InsertAfter(CQimbaBgItem* pAfterThis, const CQimbaBgItem& bgItem) {
  CQimbaBgItem* pBgItem = NewCopy(bgItem);
  if (NULL == pBgItem) return NULL;
  return Linked(pBgItem, GetData()->InsertAfter(pAfterThis, pBgItem));
}

BOOL CQimbaBgItemCtrl::Remove(CQimbaBgItem* pDelBgItem) {
  if (!MV_CHECK(NULL != pDelBgItem)) return FALSE;
  // Unlinking comes before the delete because the links live inside the item; a failed unlink
  // leaves the item alive.
  if (!GetData()->Remove(pDelBgItem)) return FALSE;
  delete pDelBgItem;
  return TRUE;
}

void CQimbaBgItemCtrl::RemoveAll() {
  CQimbaHTList* pList = GetData();
  while (!pList->IsEmpty()) delete (CQimbaBgItem*)pList->RemoveHead();
}
