/*
 * Keeps the link fields of the objects, the head and tail pointers and the count in step while
 * objects are inserted, removed or looked up. Remove passes the two ends to RemoveHead and
 * RemoveTail and unlinks inner objects itself. The insert methods do not test whether the new
 * object is already linked, so the caller must unlink it first.
 */
#include "inner/QimbaHTList.h"

#include "inner/MVDebug.h"

void CQimbaHTList::Construct(int nPreOffset, int nNextOffset) {
  if (!MV_CHECK(m_pHead == NULL)) return;
  if (!MV_CHECK(0 == m_nCount)) return;
  if (!MV_CHECK(m_pTail == NULL)) return;
  m_nPreOffset = nPreOffset;
  m_nNextOffset = nNextOffset;
  // Equal offsets would put both links into one field, where each write destroys the other link.
  MV_CHECK(m_nPreOffset != m_nNextOffset);
}

void** CQimbaHTList::GetPrePtr(void* p) const {
  if (!MV_CHECK(NULL != p)) return NULL;
  return (void**)((BYTE*)p + m_nPreOffset);
}

void** CQimbaHTList::GetNextPtr(void* p) const {
  if (!MV_CHECK(p != NULL)) return NULL;
  return (void**)((BYTE*)p + m_nNextOffset);
}

void* CQimbaHTList::GetPre(void* prevElement) const {
  if (!MV_CHECK(NULL != prevElement)) return NULL;
  return *GetPrePtr(prevElement);
}

void* CQimbaHTList::GetNext(void* prevElement) const {
  if (!MV_CHECK(NULL != prevElement)) return NULL;
  return *GetNextPtr(prevElement);
}

void* CQimbaHTList::GetAt(int nIndex) const {
  if (nIndex < 0 || nIndex >= m_nCount) return NULL;
  // Walks from the head, so the cost grows with the index: nIndex 2 takes two steps.
  void* p = m_pHead;
  while (NULL != p && nIndex-- > 0) p = *GetNextPtr(p);
  return p;
}

void* CQimbaHTList::AddHead(void* p) {
  if (!MV_CHECK(p != NULL)) return NULL;
  *GetNextPtr(p) = m_pHead;
  *GetPrePtr(p) = NULL;
  // The old head gets p as its previous object; an empty list has no old head, and p becomes the
  // tail as well.
  if (NULL != m_pHead)
    *GetPrePtr(m_pHead) = p;
  else
    m_pTail = p;
  m_pHead = p;
  m_nCount++;
  return p;
}

void* CQimbaHTList::InsertBefore(void* pBeforeThis, void* pInsert) {
  if (!MV_CHECK(NULL != pInsert)) return NULL;
  if (NULL == pBeforeThis) return AddHead(pInsert);

  void* pPrev = *GetPrePtr(pBeforeThis);
  // Only the head may lack a previous object. The check comes before the first write, so a refused
  // call changes neither the list nor pInsert.
  if (NULL == pPrev) {
    if (!MV_CHECK(pBeforeThis == m_pHead)) return NULL;
    m_pHead = pInsert;
  } else {
    *GetNextPtr(pPrev) = pInsert;
  }
  *GetPrePtr(pInsert) = pPrev;
  *GetNextPtr(pInsert) = pBeforeThis;
  *GetPrePtr(pBeforeThis) = pInsert;
  m_nCount++;
  return pInsert;
}

void* CQimbaHTList::InsertAfter(void* pAfterThis, void* pInsert) {
  if (!MV_CHECK(NULL != pInsert)) return NULL;
  if (NULL == pAfterThis) return AddTail(pInsert);

  void* pNext = *GetNextPtr(pAfterThis);
  // The mirror of InsertBefore: only the tail may lack a next object, and pInsert then becomes the
  // new tail.
  if (NULL == pNext) {
    if (!MV_CHECK(pAfterThis == m_pTail)) return NULL;
    m_pTail = pInsert;
  } else {
    *GetPrePtr(pNext) = pInsert;
  }
  *GetNextPtr(pInsert) = pNext;
  *GetPrePtr(pInsert) = pAfterThis;
  *GetNextPtr(pAfterThis) = pInsert;
  m_nCount++;
  return pInsert;
}

void* CQimbaHTList::RemoveHead() {
  if (!MV_CHECK(NULL != m_pHead)) return NULL;

  void* pOldHead = m_pHead;
  m_pHead = *GetNextPtr(pOldHead);
  if (NULL != m_pHead)
    *GetPrePtr(m_pHead) = NULL;
  else
    m_pTail = NULL;
  m_nCount--;
  // The previous field of a head is null already, as AddHead and the code above leave it, so only
  // the next field has to be cleared.
  MV_CHECK(NULL == *GetPrePtr(pOldHead));
  *GetNextPtr(pOldHead) = NULL;
  return pOldHead;
}

void* CQimbaHTList::RemoveTail() {
  if (!MV_CHECK(NULL != m_pTail)) return NULL;

  void* pOldTail = m_pTail;
  m_pTail = *GetPrePtr(pOldTail);
  if (NULL != m_pTail)
    *GetNextPtr(m_pTail) = NULL;
  else
    m_pHead = NULL;
  m_nCount--;
  MV_CHECK(NULL == *GetNextPtr(pOldTail));
  *GetPrePtr(pOldTail) = NULL;
  return pOldTail;
}

BOOL CQimbaHTList::Remove(void* p) {
  if (!MV_CHECK(p != NULL)) return FALSE;
  if (NULL == m_pHead) return FALSE;
  // The ends must be handled first: each has a null neighbour, which the test for inner objects
  // below takes to mean not linked.
  if (p == m_pHead) return NULL != RemoveHead();
  if (p == m_pTail) return NULL != RemoveTail();

  // An object inside the list always has both neighbours; one without them is
  // not linked here, and joining its null neighbours would write through null.
  void** ppPre = GetPrePtr(p);
  void** ppNext = GetNextPtr(p);
  if (NULL == *ppPre || NULL == *ppNext) return FALSE;
  *GetNextPtr(*ppPre) = *ppNext;
  *GetPrePtr(*ppNext) = *ppPre;
  *ppPre = NULL;
  *ppNext = NULL;
  m_nCount--;
  return TRUE;
}

void* CQimbaHTList::Find(void* pSearch, void* pStartAfter) const {
  if (!MV_CHECK(NULL != pSearch)) return NULL;
  // The search begins behind pStartAfter, so passing one linked object as both arguments gives
  // null.
  void* p = (NULL == pStartAfter) ? m_pHead : *GetNextPtr(pStartAfter);
  for (; NULL != p; p = *GetNextPtr(p)) {
    if (p == pSearch) return p;
  }
  return NULL;
}
