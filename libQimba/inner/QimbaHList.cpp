/*
 * Links and unlinks objects owned by the caller at the head of a singly linked list; each access
 * to a next field goes through GetNextPtr, so the offset must be right before the first AddHead.
 */
#include "inner/QimbaHList.h"

#include "inner/MVDebug.h"

void CQimbaHList::Construct(int nNextOffset) {
  if (!MV_CHECK(m_pHead == NULL)) return;
  if (!MV_CHECK(0 == m_nCount)) return;
  m_nNextOffset = nNextOffset;
}

void** CQimbaHList::GetNextPtr(void* p) const {
  if (!MV_CHECK(p != NULL)) return NULL;
  return (void**)((BYTE*)p + m_nNextOffset);
}

void* CQimbaHList::GetNext(void* p) const {
  void** ppNext = GetNextPtr(p);
  return (NULL == ppNext) ? NULL : *ppNext;
}

void* CQimbaHList::AddHead(void* p) {
  if (!MV_CHECK(p != NULL)) return NULL;
  *GetNextPtr(p) = m_pHead;
  m_pHead = p;
  m_nCount++;
  return p;
}

BOOL CQimbaHList::Remove(void* p) {
  if (!MV_CHECK(p != NULL)) return FALSE;
  if (NULL == m_pHead) return FALSE;

  // ppLink points at the link leading to the current object, first m_pHead and then a next field,
  // so removing the head needs no case of its own.
  for (void** ppLink = &m_pHead; NULL != *ppLink; ppLink = GetNextPtr(*ppLink)) {
    if (*ppLink == p) {
      void** ppNext = GetNextPtr(p);
      *ppLink = *ppNext;
      *ppNext = NULL;
      m_nCount--;
      return TRUE;
    }
  }
  return FALSE;
}
