// Fixed-size slots for a document's elements and attributes, taken from blocks
// of many slots: parsing then costs no allocator call per tag or attribute.
// Freed slots are recycled; the blocks go all at once with the pool.
//
// Every pool uses blocks of one size, XML_POOL_BLOCK_BYTES, small enough to
// stay in the allocator's heap. Released blocks go to a bounded list shared by
// all pools of the process, so that the next document takes them again instead
// of the allocator handing its pages back to the system and faulting them in
// anew on every load.
#pragma once

#include <windows.h>

#include "inner/MVPlex.h"

#define XML_POOL_BLOCK_BYTES 16384
// At most this many released blocks are kept (4 MB); the rest are freed.
#define XML_POOL_KEEP_BLOCKS 256

class CQimbaXmlPool {
 public:
  // cbSlot must leave room for at least one slot in a block.
  explicit CQimbaXmlPool(UINT cbSlot);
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
  // nCount slots in a row, each GetSlotBytes() after the last, when no freed
  // slot waits and the newest block has room for them; null otherwise (Alloc
  // then takes them one by one).
  BYTE* AllocRun(UINT nCount) {
    if (NULL != m_pFree || static_cast<size_t>(m_pEnd - m_pNext) < static_cast<size_t>(nCount) * m_cbSlot) {
      return NULL;
    }
    BYTE* p = m_pNext;
    m_pNext += static_cast<size_t>(nCount) * m_cbSlot;
    return p;
  }
  UINT GetSlotBytes() const { return m_cbSlot; }
  void Free(void* p) {
    *static_cast<void**>(p) = m_pFree;
    m_pFree = p;
  }
  // Releases every block; the slots must no longer be in use.
  void FreeAll();

  UINT GetSlotsPerBlock() const { return m_nBlockSlots; }
  // Blocks held by this pool.
  UINT GetBlockCount() const { return m_nBlocks; }
  // Released blocks the process keeps for the next pools.
  static UINT GetKeptBlockCount();

 private:
  BOOL Grow();

  UINT m_cbSlot;
  UINT m_nBlockSlots;
  UINT m_nBlocks;
  CMvPlex* m_pBlocks;
  void* m_pFree;
  // The unused slots of the newest block; recycled slots are taken first.
  BYTE* m_pNext;
  BYTE* m_pEnd;
};
