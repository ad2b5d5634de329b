// An intrusive singly linked list with head and tail (see CQimbaHList): owns
// nothing, links objects through a next field at a byte offset inside each.
#pragma once

#include <windows.h>

class CQimbaTList {
 public:
  CQimbaTList() : m_pHead(NULL), m_pTail(NULL), m_nNextOffset(0), m_nCount(0) {}
  explicit CQimbaTList(int nNextOffset)
      : m_pHead(NULL), m_pTail(NULL), m_nNextOffset(nNextOffset), m_nCount(0) {}

  // Sets the offset of the next field; only on an empty list.
  void Construct(int nNextOffset);

  void** GetNextPtr(void* p) const;
  void* GetNext(void* p) const;
  void* GetHead() const { return m_pHead; }
  void* GetTail() const { return m_pTail; }
  int GetCount() const { return m_nCount; }
  BOOL IsEmpty() const { return NULL == m_pHead; }
  // Null when nIndex is outside 0 .. count - 1.
  void* GetAt(int nIndex) const;

  void* AddHead(void* p);
  void* AddTail(void* p);
  // FALSE when p is not in the list; its links are then left alone.
  BOOL Remove(void* p);

 protected:
  void* m_pHead;
  void* m_pTail;
  int m_nNextOffset;
  int m_nCount;
};
