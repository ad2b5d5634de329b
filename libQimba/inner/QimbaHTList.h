// An intrusive doubly linked list with head and tail (see CQimbaHList): owns
// nothing, links objects through previous and next fields at byte offsets
// inside each object. Removal clears both fields of the removed object.
#pragma once

#include <windows.h>

#include "inner/MVDebug.h"

class CQimbaHTList {
 public:
  CQimbaHTList() : m_pHead(NULL), m_pTail(NULL), m_nNextOffset(0), m_nPreOffset(0), m_nCount(0) {}
  // Inline: documents make two lists for every element they parse.
  CQimbaHTList(int nPreOffset, int nNextOffset)
      : m_pHead(NULL), m_pTail(NULL), m_nNextOffset(nNextOffset), m_nPreOffset(nPreOffset), m_nCount(0) {
    MV_CHECK(m_nPreOffset != m_nNextOffset);
  }

  // Sets the offsets of the link fields; only on an empty list.
  void Construct(int nPreOffset, int nNextOffset);

  void** GetPrePtr(void* p) const;
  void** GetNextPtr(void* p) const;
  void* GetPre(void* prevElement) const;
  void* GetNext(void* prevElement) const;
  void* GetHead() const { return m_pHead; }
  void* GetTail() const { return m_pTail; }
  int GetCount() const { return m_nCount; }
  BOOL IsEmpty() const { return NULL == m_pHead; }
  // Null when nIndex is outside 0 .. count - 1.
  void* GetAt(int nIndex) const;

  void* AddHead(void* p);
  // Inline: documents append every element and attribute they parse.
  void* AddTail(void* p) {
    if (!MV_CHECK(p != NULL)) return NULL;
    LinkTail(p, p, 1, m_nPreOffset, m_nNextOffset);
    return p;
  }
  // AddTail where the list's link offsets are known at compile time, so that
  // appending reads none of them: nPreOffset and nNextOffset must be the
  // list's own.
  template <int nPreOffset, int nNextOffset>
  void* AddTailAt(void* p) {
#if !defined(NDEBUG)
    MV_ASSERT(nPreOffset == m_nPreOffset && nNextOffset == m_nNextOffset);
#endif
    if (!MV_CHECK(p != NULL)) return NULL;
    LinkTail(p, p, 1, nPreOffset, nNextOffset);
    return p;
  }
  // Appends nCount objects already linked to each other, pFirst to pLast:
  // only the chain's ends are linked here. pFirst's previous and pLast's
  // next field are set; the fields between must already hold the chain.
  void AddTailChain(void* pFirst, void* pLast, int nCount) {
    if (!MV_CHECK(NULL != pFirst && NULL != pLast && nCount > 0)) return;
    LinkTail(pFirst, pLast, nCount, m_nPreOffset, m_nNextOffset);
  }
  // A null pBeforeThis inserts at the head, a null pAfterThis at the tail.
  void* InsertBefore(void* pBeforeThis, void* pInsert);
  void* InsertAfter(void* pAfterThis, void* pInsert);

  void* RemoveHead();
  void* RemoveTail();
  BOOL Remove(void* p);

  // pSearch when it is met after pStartAfter (from the head when that is null).
  void* Find(void* pSearch, void* pStartAfter) const;

 protected:
  static void** Link(void* p, int nOffset) { return (void**)((BYTE*)p + nOffset); }
  // Links the chain pFirst .. pLast of nCount objects after the tail through
  // the fields at those offsets.
  void LinkTail(void* pFirst, void* pLast, int nCount, int nPreOffset, int nNextOffset) {
    *Link(pFirst, nPreOffset) = m_pTail;
    *Link(pLast, nNextOffset) = NULL;
    if (NULL != m_pTail)
      *Link(m_pTail, nNextOffset) = pFirst;
    else
      m_pHead = pFirst;
    m_pTail = pLast;
    m_nCount += nCount;
  }

  void* m_pHead;
  void* m_pTail;
  int m_nNextOffset;
  int m_nPreOffset;
  int m_nCount;
};
