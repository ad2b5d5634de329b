// A chained hash map for integer and pointer keys. Associations come from
// CMvPlex blocks and are recycled through a free list; the bucket count never
// changes while entries exist, and removing the last entry releases all memory.
// KEY and VALUE are plain data: no constructors or destructors are run.
#pragma once

#include <windows.h>

#include "inner/MVDebug.h"
#include "inner/MVPlex.h"
#include "inner/MVPos.h"

template <class KEY, class VALUE>
class CMvMap {
 protected:
  struct CAssoc {
    KEY key;
    VALUE value;
    CAssoc* pNext;    // next association in the same bucket
    UINT nHashValue;  // the full hash, before the modulo
  };

 public:
  explicit CMvMap(int nBlockSize = 10);
  ~CMvMap();
  CMvMap(const CMvMap&) = delete;
  CMvMap& operator=(const CMvMap&) = delete;

  int GetCount() const { return m_nCount; }
  BOOL IsEmpty() const { return 0 == m_nCount; }
  UINT GetHashTableSize() const { return m_nHashSize; }

  BOOL Lookup(KEY key, VALUE& rValue) const;
  // The key's value, inserted as zero when the key is absent.
  VALUE& operator[](KEY key);
  // FALSE only when no memory could be had for a new entry.
  BOOL SetAt(KEY key, VALUE newValue);
  BOOL RemoveKey(KEY key);
  void RemoveAll();

  MvPos GetStartPosition() const { return (0 == m_nCount) ? NULL : MV_BEFORE_START_POSITION; }
  void GetNextAssoc(MvPos& rNextPosition, KEY& rKey, VALUE& rValue) const;

  void InitHashTable(UINT nHashSize, BOOL bAllocNow = TRUE);

  static UINT HashKey(KEY key) { return (UINT)(UINT_PTR)key >> 4; }

 protected:
  CAssoc** m_pHashTable;
  UINT m_nHashSize;
  int m_nCount;
  CAssoc* m_pFreeList;
  CMvPlex* m_pBlockChain;
  int m_nBlockSize;

  CAssoc* NewAssoc(KEY key);
  void FreeAssoc(CAssoc* pAssoc);
  CAssoc* GetAssocAt(KEY key, UINT& nHashBucket, UINT& nHashValue) const;
  CAssoc* InsertNew(KEY key);
};

template <class KEY, class VALUE>
CMvMap<KEY, VALUE>::CMvMap(int nBlockSize)
    : m_pHashTable(NULL),
      m_nHashSize(17),
      m_nCount(0),
      m_pFreeList(NULL),
      m_pBlockChain(NULL),
      m_nBlockSize(nBlockSize) {
  MV_ASSERT(nBlockSize > 0);
}

template <class KEY, class VALUE>
CMvMap<KEY, VALUE>::~CMvMap() {
  RemoveAll();
  MV_ASSERT(m_nCount == 0);
}

template <class KEY, class VALUE>
void CMvMap<KEY, VALUE>::InitHashTable(UINT nHashSize, BOOL bAllocNow) {
  MV_ASSERT(m_nCount == 0);
  MV_ASSERT(nHashSize > 0);
  // Dropping the table of a filled map would strand its entries.
  if (0 != m_nCount) return;
  if (0 == nHashSize) nHashSize = 17;

  free(m_pHashTable);
  m_pHashTable = NULL;
  if (bAllocNow) {
    ULONGLONG nBytes = (ULONGLONG)nHashSize * sizeof(CAssoc*);
    if (nBytes <= 0xFFFFFFFFull) m_pHashTable = (CAssoc**)malloc((size_t)nBytes);
    MV_ASSERT(NULL != m_pHashTable);
    if (NULL != m_pHashTable) memset(m_pHashTable, 0, (size_t)nBytes);
  }
  m_nHashSize = nHashSize;
}

template <class KEY, class VALUE>
void CMvMap<KEY, VALUE>::RemoveAll() {
  free(m_pHashTable);
  m_pHashTable = NULL;
  m_nCount = 0;
  m_pFreeList = NULL;
  CMvPlex::FreeChain(m_pBlockChain);
  m_pBlockChain = NULL;
}

template <class KEY, class VALUE>
typename CMvMap<KEY, VALUE>::CAssoc* CMvMap<KEY, VALUE>::NewAssoc(KEY key) {
  if (NULL == m_pFreeList) {
    CMvPlex* pNewBlock = CMvPlex::AllocBlock(&m_pBlockChain, (UINT)m_nBlockSize, sizeof(CAssoc));
    if (NULL != pNewBlock) {
      // Pushed last to first, so the block's first association is taken first.
      CAssoc* pAssoc = (CAssoc*)pNewBlock->data() + (m_nBlockSize - 1);
      for (int i = m_nBlockSize - 1; i >= 0; --i, --pAssoc) {
        pAssoc->pNext = m_pFreeList;
        m_pFreeList = pAssoc;
      }
    }
  }
  MV_ASSERT(m_pFreeList != NULL);
  if (NULL == m_pFreeList) return NULL;

  CAssoc* pAssoc = m_pFreeList;
  m_pFreeList = m_pFreeList->pNext;
  m_nCount++;
  MV_ASSERT(m_nCount > 0);
  memset((void*)pAssoc, 0, sizeof(CAssoc));
  pAssoc->key = key;
  return pAssoc;
}

template <class KEY, class VALUE>
void CMvMap<KEY, VALUE>::FreeAssoc(CAssoc* pAssoc) {
  pAssoc->pNext = m_pFreeList;
  m_pFreeList = pAssoc;
  m_nCount--;
  MV_ASSERT(m_nCount >= 0);
  // An emptied map holds no memory.
  if (0 == m_nCount) RemoveAll();
}

template <class KEY, class VALUE>
typename CMvMap<KEY, VALUE>::CAssoc* CMvMap<KEY, VALUE>::GetAssocAt(KEY key, UINT& nHashBucket,
                                                                   UINT& nHashValue) const {
  nHashValue = HashKey(key);
  nHashBucket = nHashValue % m_nHashSize;
  if (NULL == m_pHashTable) return NULL;

  for (CAssoc* pAssoc = m_pHashTable[nHashBucket]; NULL != pAssoc; pAssoc = pAssoc->pNext) {
    if (pAssoc->nHashValue == nHashValue && pAssoc->key == key) return pAssoc;
  }
  return NULL;
}

template <class KEY, class VALUE>
typename CMvMap<KEY, VALUE>::CAssoc* CMvMap<KEY, VALUE>::InsertNew(KEY key) {
  UINT nHashValue = HashKey(key);
  if (NULL == m_pHashTable) {
    InitHashTable(m_nHashSize, TRUE);
    MV_ASSERT(NULL != m_pHashTable);
    if (NULL == m_pHashTable) return NULL;
  }
  CAssoc* pAssoc = NewAssoc(key);
  if (NULL == pAssoc) return NULL;

  UINT nHashBucket = nHashValue % m_nHashSize;
  pAssoc->nHashValue = nHashValue;
  // At the head: later insertions into a bucket are found and iterated first.
  pAssoc->pNext = m_pHashTable[nHashBucket];
  m_pHashTable[nHashBucket] = pAssoc;
  return pAssoc;
}

template <class KEY, class VALUE>
BOOL CMvMap<KEY, VALUE>::Lookup(KEY key, VALUE& rValue) const {
  UINT nHashBucket, nHashValue;
  CAssoc* pAssoc = GetAssocAt(key, nHashBucket, nHashValue);
  if (NULL == pAssoc) return FALSE;
  rValue = pAssoc->value;
  return TRUE;
}

template <class KEY, class VALUE>
VALUE& CMvMap<KEY, VALUE>::operator[](KEY key) {
  UINT nHashBucket, nHashValue;
  CAssoc* pAssoc = GetAssocAt(key, nHashBucket, nHashValue);
  if (NULL == pAssoc) pAssoc = InsertNew(key);
  if (NULL == pAssoc) {
    // Out of memory, already asserted: hand out a scratch value so that the
    // caller's store lands somewhere harmless.
    static VALUE s_discarded;
    memset((void*)&s_discarded, 0, sizeof(VALUE));
    return s_discarded;
  }
  return pAssoc->value;
}

template <class KEY, class VALUE>
BOOL CMvMap<KEY, VALUE>::SetAt(KEY key, VALUE newValue) {
  UINT nHashBucket, nHashValue;
  CAssoc* pAssoc = GetAssocAt(key, nHashBucket, nHashValue);
  if (NULL == pAssoc) pAssoc = InsertNew(key);
  if (NULL == pAssoc) return FALSE;
  pAssoc->value = newValue;
  return TRUE;
}

template <class KEY, class VALUE>
BOOL CMvMap<KEY, VALUE>::RemoveKey(KEY key) {
  if (NULL == m_pHashTable) return FALSE;

  UINT nHashValue = HashKey(key);
  CAssoc** ppAssocPrev = &m_pHashTable[nHashValue % m_nHashSize];
  for (CAssoc* pAssoc = *ppAssocPrev; NULL != pAssoc; pAssoc = *ppAssocPrev) {
    if (pAssoc->nHashValue == nHashValue && pAssoc->key == key) {
      *ppAssocPrev = pAssoc->pNext;
      FreeAssoc(pAssoc);
      return TRUE;
    }
    ppAssocPrev = &pAssoc->pNext;
  }
  return FALSE;
}

template <class KEY, class VALUE>
void CMvMap<KEY, VALUE>::GetNextAssoc(MvPos& rNextPosition, KEY& rKey, VALUE& rValue) const {
  MV_ASSERT(NULL != m_pHashTable);
  MV_ASSERT(NULL != rNextPosition);
  if (NULL == m_pHashTable || NULL == rNextPosition) return;

  CAssoc* pAssocRet = (CAssoc*)rNextPosition;
  if (MV_BEFORE_START_POSITION == rNextPosition) {
    pAssocRet = NULL;
    for (UINT nBucket = 0; nBucket < m_nHashSize && NULL == pAssocRet; nBucket++)
      pAssocRet = m_pHashTable[nBucket];
    MV_ASSERT(NULL != pAssocRet);
    if (NULL == pAssocRet) {
      rNextPosition = NULL;
      return;
    }
  }

  CAssoc* pAssocNext = pAssocRet->pNext;
  if (NULL == pAssocNext) {
    for (UINT nBucket = pAssocRet->nHashValue % m_nHashSize + 1;
         nBucket < m_nHashSize && NULL == pAssocNext; nBucket++)
      pAssocNext = m_pHashTable[nBucket];
  }
  rNextPosition = (MvPos)pAssocNext;
  rKey = pAssocRet->key;
  rValue = pAssocRet->value;
}
