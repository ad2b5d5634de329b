// Fixed-size slots for a document's elements and attributes, taken from blocks
// of many slots: parsing then costs no allocator call per tag or attribute.
// Freed slots are recycled; the blocks go all at once with the pool.
#pragma once

#include <windows.h>

#include "inner/MVPlex.h"

class CQimbaXmlPool {
 public:
  CQimbaXmlPool(UINT cbSlot, UINT nBlockSlots);
  ~CQimbaXmlPool() { FreeAll(); }
  CQimbaXmlPool(const CQimbaXmlPool&) = delete;
  CQimbaXmlPool& operator=(const CQimbaXmlPool&) = delete;

  // Null when no memory could be had.
  void* Alloc() {
    if (NULL != m_pFree) {
      void* p = m_pFree;
      m_pFree = *static_cast<void**>(p);
      return p;
    }
    if (m_pNext == m_pEnd && !Grow()) return NULL;
    void* p = m_pNext;
    m_pNext += m_cbSlot;
    return p;
  }
  void Free(void* p) {
    *static_cast<void**>(p) = m_pFree;
    m_pFree = p;
  }
  // Releases every block; the slots must no longer be in use.
  void FreeAll();

 private:
  BOOL Grow();

  UINT m_cbSlot;
  UINT m_nBlockSlots;
  CMvPlex* m_pBlocks;
  void* m_pFree;
  // The unused slots of the newest block; recycled slots are taken first.
  BYTE* m_pNext;
  BYTE* m_pEnd;
};
