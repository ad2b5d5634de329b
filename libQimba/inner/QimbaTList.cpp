/*
 * Keeps a singly linked list that also knows its last object, so AddTail appends without a walk
 * while GetAt and Remove step from the head. Head and tail are either both null or both set, and
 * the tail's next field is null; AddTail checks this before it links anything.
 */
#include "inner/QimbaTList.h"

#include "inner/MVDebug.h"

void CQimbaTList::Construct(int nNextOffset) {
  if (!MV_CHECK(m_pHead == NULL)) return;
  if (!MV_CHECK(0 == m_nCount)) return;
  if (!MV_CHECK(m_pTail == NULL)) return;
  m_nNextOffset = nNextOffset;
}

void** CQimbaTList::GetNextPtr(void* p) const {
  if (!MV_CHECK(p != NULL)) return NULL;
  return (void**)((BYTE*)p + m_nNextOffset);
}

void* CQimbaTList::GetNext(void* p) const {
  void** ppNext = GetNextPtr(p);
  return (NULL == ppNext) ? NULL : *ppNext;
}

void* CQimbaTList::GetAt(int nIndex) const {
  if (nIndex < 0 || nIndex >= m_nCount) return NULL;
  void* p = m_pHead;
  while (NULL != p && nIndex-- > 0) p = *GetNextPtr(p);
  return p;
}

void* CQimbaTList::AddHead(void* p) {
  if (!MV_CHECK(p != NULL)) return NULL;
  *GetNextPtr(p) = m_pHead;
  // The first object is the tail too; otherwise the tail stays as it is.
  if (NULL == m_pHead) m_pTail = p;
  m_pHead = p;
  m_nCount++;
  return p;
}

void* CQimbaTList::AddTail(void* p) {
  if (!MV_CHECK(p != NULL)) return NULL;
  if (NULL != m_pTail) {
    if (!MV_CHECK(NULL != m_pHead)) return NULL;
    if (!MV_CHECK(NULL == *GetNextPtr(m_pTail))) return NULL;
    *GetNextPtr(m_pTail) = p;
  } else {
    if (!MV_CHECK(NULL == m_pHead)) return NULL;
    m_pHead = p;
  }
  *GetNextPtr(p) = NULL;
  m_pTail = p;
  m_nCount++;
  return p;
}

BOOL CQimbaTList::Remove(void* p) {
  if (!MV_CHECK(p != NULL)) return FALSE;
  if (NULL == m_pHead) return FALSE;

  // pPrev trails pCur by one object, because the objects hold no backward link; it is null while
  // pCur is the head.
  void* pPrev = NULL;
  for (void* pCur = m_pHead; NULL != pCur; pPrev = pCur, pCur = *GetNextPtr(pCur)) {
    if (pCur != p) continue;
    void** ppNext = GetNextPtr(p);
    if (NULL == pPrev)
      m_pHead = *ppNext;
    else
      *GetNextPtr(pPrev) = *ppNext;
    // The predecessor becomes the tail. For the only object that is null, so head and tail become
    // null together.
    if (m_pTail == p) m_pTail = pPrev;
    *ppNext = NULL;
    m_nCount--;
    return TRUE;
  }
  return FALSE;
}
