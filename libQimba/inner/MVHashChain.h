// The chained hash table behind CMvMap and CMvMapStringToType: the bucket
// array, the association blocks (CMvPlex) and their free list. Each map
// brings its association record (with pNext and nHashValue fields), its hash
// and its key comparison. The bucket count never changes while entries
// exist, and removing the last entry releases all memory.
#pragma once

#include <windows.h>

#include "inner/MVDebug.h"
#include "inner/MVPlex.h"
#include "inner/MVPos.h"

template <class ASSOC>
class CMvHashChain {
 public:
  CMvHashChain(const CMvHashChain&) = delete;
  CMvHashChain& operator=(const CMvHashChain&) = delete;

  int GetCount() const { return m_nCount; }
  BOOL IsEmpty() const { return 0 == m_nCount; }
  UINT GetHashTableSize() const { return m_nHashSize; }
  MvPos GetStartPosition() const { return (0 == m_nCount) ? NULL : MV_BEFORE_START_POSITION; }

 protected:
  explicit CMvHashChain(int nBlockSize)
      : m_pHashTable(NULL),
        m_nHashSize(17),
        m_nCount(0),
        m_pFreeList(NULL),
        m_pBlockChain(NULL),
        m_nBlockSize(nBlockSize) {}
  ~CMvHashChain() = default;

  // Frees any table and, with bAllocNow, allocates nHashSize empty buckets;
  // m_nHashSize is set either way. A byte count beyond 32 bits is a request
  // that fails, as on the device.
  void ReplaceTable(UINT nHashSize, BOOL bAllocNow) {
    free(m_pHashTable);
    m_pHashTable = NULL;
    if (bAllocNow) {
      ULONGLONG nBytes = (ULONGLONG)nHashSize * sizeof(ASSOC*);
      if (nBytes <= 0xFFFFFFFFull) {
        m_pHashTable = (ASSOC**)malloc((size_t)nBytes);
        if (NULL != m_pHashTable) memset(m_pHashTable, 0, (size_t)nBytes);
      }
    }
    m_nHashSize = nHashSize;
  }

  // Calls fn on every association in the table, bucket by bucket.
  template <class FN>
  void ForEachAssoc(FN fn) {
    if (NULL == m_pHashTable) return;
    for (UINT nBucket = 0; nBucket < m_nHashSize; nBucket++) {
      for (ASSOC* pAssoc = m_pHashTable[nBucket]; NULL != pAssoc; pAssoc = pAssoc->pNext) fn(pAssoc);
    }
  }

  // Drops the table, the free list and every block; the bucket count stays.
  void ReleaseMemory() {
    free(m_pHashTable);
    m_pHashTable = NULL;
    m_nCount = 0;
    m_pFreeList = NULL;
    CMvPlex::FreeChain(m_pBlockChain);
    m_pBlockChain = NULL;
  }

  // Pops a free association, allocating a block when none is left; its
  // fields are whatever they were.
  ASSOC* TakeFreeAssoc() {
    if (NULL == m_pFreeList) {
      CMvPlex* pNewBlock = CMvPlex::AllocBlock(&m_pBlockChain, (UINT)m_nBlockSize, sizeof(ASSOC));
      if (NULL != pNewBlock) {
        // Pushed last to first, so the block's first association is taken first.
        ASSOC* pAssoc = (ASSOC*)pNewBlock->data() + (m_nBlockSize - 1);
        for (int i = m_nBlockSize - 1; i >= 0; --i, --pAssoc) {
          pAssoc->pNext = m_pFreeList;
          m_pFreeList = pAssoc;
        }
      }
    }
    MV_ASSERT(m_pFreeList != NULL);
    if (NULL == m_pFreeList) return NULL;

    ASSOC* pAssoc = m_pFreeList;
    m_pFreeList = m_pFreeList->pNext;
    m_nCount++;
    MV_ASSERT(m_nCount > 0);
    return pAssoc;
  }

  // Puts an unlinked association back on the free list. The map has
  // released its key; an emptied map holds no memory.
  void ReturnAssoc(ASSOC* pAssoc) {
    pAssoc->pNext = m_pFreeList;
    m_pFreeList = pAssoc;
    m_nCount--;
    MV_ASSERT(m_nCount >= 0);
    if (0 == m_nCount) ReleaseMemory();
  }

  // The association of the bucket of nHashValue for which isKey holds; the
  // stored full hash is compared first, so keys are compared only on a true
  // hash match.
  template <class IS_KEY>
  ASSOC* FindAssoc(UINT nHashValue, IS_KEY isKey) const {
    if (NULL == m_pHashTable) return NULL;
    for (ASSOC* pAssoc = m_pHashTable[nHashValue % m_nHashSize]; NULL != pAssoc;
         pAssoc = pAssoc->pNext) {
      if (pAssoc->nHashValue == nHashValue && isKey(pAssoc)) return pAssoc;
    }
    return NULL;
  }

  // At the head: later insertions into a bucket are found and iterated first.
  void LinkAtHead(ASSOC* pAssoc, UINT nHashValue) {
    pAssoc->nHashValue = nHashValue;
    ASSOC*& rHead = m_pHashTable[nHashValue % m_nHashSize];
    pAssoc->pNext = rHead;
    rHead = pAssoc;
  }

  // Unlinks and returns the matching association; null when absent.
  template <class IS_KEY>
  ASSOC* UnlinkAssoc(UINT nHashValue, IS_KEY isKey) {
    if (NULL == m_pHashTable) return NULL;
    ASSOC** ppAssocPrev = &m_pHashTable[nHashValue % m_nHashSize];
    for (ASSOC* pAssoc = *ppAssocPrev; NULL != pAssoc; pAssoc = *ppAssocPrev) {
      if (pAssoc->nHashValue == nHashValue && isKey(pAssoc)) {
        *ppAssocPrev = pAssoc->pNext;
        return pAssoc;
      }
      ppAssocPrev = &pAssoc->pNext;
    }
    return NULL;
  }

  // The association at rNextPosition, advancing it to the next one or to
  // null; null (asserted) when there is no table or no position.
  ASSOC* StepAssoc(MvPos& rNextPosition) const {
    MV_ASSERT(NULL != m_pHashTable);
    MV_ASSERT(NULL != rNextPosition);
    if (NULL == m_pHashTable || NULL == rNextPosition) return NULL;

    ASSOC* pAssocRet = (ASSOC*)rNextPosition;
    if (MV_BEFORE_START_POSITION == rNextPosition) {
      pAssocRet = NULL;
      for (UINT nBucket = 0; nBucket < m_nHashSize && NULL == pAssocRet; nBucket++)
        pAssocRet = m_pHashTable[nBucket];
      MV_ASSERT(NULL != pAssocRet);
      if (NULL == pAssocRet) {
        rNextPosition = NULL;
        return NULL;
      }
    }

    ASSOC* pAssocNext = pAssocRet->pNext;
    if (NULL == pAssocNext) {
      for (UINT nBucket = pAssocRet->nHashValue % m_nHashSize + 1;
           nBucket < m_nHashSize && NULL == pAssocNext; nBucket++)
        pAssocNext = m_pHashTable[nBucket];
    }
    rNextPosition = (MvPos)pAssocNext;
    return pAssocRet;
  }

  ASSOC** m_pHashTable;  // m_nHashSize bucket heads, or null until the first insertion
  UINT m_nHashSize;
  int m_nCount;
  ASSOC* m_pFreeList;
  CMvPlex* m_pBlockChain;
  int m_nBlockSize;
};
