// An intrusive doubly linked list with head and tail (see CQimbaHList): owns
// nothing, links objects through previous and next fields at byte offsets
// inside each object. Removal clears both fields of the removed object.
#pragma once

#include <windows.h>

#include "inner/MVDebug.h"

class CQimbaHTList {
 public:
  CQimbaHTList() : m_pHead(NULL), m_pTail(NULL), m_nNextOffset(0), m_nPreOffset(0), m_nCount(0) {}
  CQimbaHTList(int nPreOffset, int nNextOffset);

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
    *Link(p, m_nPreOffset) = m_pTail;
    *Link(p, m_nNextOffset) = NULL;
    if (NULL != m_pTail)
      *Link(m_pTail, m_nNextOffset) = p;
    else
      m_pHead = p;
    m_pTail = p;
    m_nCount++;
    return p;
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

  void* m_pHead;
  void* m_pTail;
  int m_nNextOffset;
  int m_nPreOffset;
  int m_nCount;
};
