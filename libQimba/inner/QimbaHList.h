// An intrusive singly linked list with a head only. It owns nothing: it links
// existing objects through a pointer-sized field at a byte offset inside each
// object, so one object can sit in several lists. An unlinked object has a null
// next field; removal writes null back into it.
#pragma once

#include <windows.h>

class CQimbaHList {
 public:
  CQimbaHList() : m_pHead(NULL), m_nNextOffset(0), m_nCount(0) {}

  // Sets the offset of the next field; only on an empty list.
  void Construct(int nNextOffset);

  void** GetNextPtr(void* p) const;
  void* GetNext(void* p) const;
  void* GetHead() const { return m_pHead; }
  int GetCount() const { return m_nCount; }
  BOOL IsEmpty() const { return NULL == m_pHead; }

  void* AddHead(void* p);
  // FALSE when p is not in the list; its links are then left alone.
  BOOL Remove(void* p);

 protected:
  void* m_pHead;
  int m_nNextOffset;
  int m_nCount;
};
