// A chained hash map keyed by zero-terminated UTF-16 strings, compared exactly.
// Each key is either copied at insertion or borrowed from the caller, who must
// then keep it alive as long as the entry. Growth, recycling and release work as
// in CMvMap; VALUE is plain data.
#pragma once

#include <windows.h>

#include "inner/MVDebug.h"
#include "inner/MVPlex.h"
#include "inner/MVPos.h"

template <class VALUE>
class CMvMapStringToType {
 protected:
  struct CAssoc {
    CAssoc* pNext;  // next association in the same bucket
    UINT nHashValue;
    const WCHAR* key;
    BOOL bCopyKey;  // TRUE when key is an owned copy
    VALUE value;
  };

 public:
  explicit CMvMapStringToType(int nBlockSize = 10);
  ~CMvMapStringToType();
  CMvMapStringToType(const CMvMapStringToType&) = delete;
  CMvMapStringToType& operator=(const CMvMapStringToType&) = delete;

  int GetCount() const { return m_nCount; }
  BOOL IsEmpty() const { return 0 == m_nCount; }
  UINT GetHashTableSize() const { return m_nHashSize; }

  BOOL Lookup(const WCHAR* key, VALUE& rValue) const;
  // A present key only gets the new value; its stored key and flag stay.
  // FALSE when the key is null or no memory could be had for a new entry.
  BOOL SetAt(const WCHAR* key, VALUE newValue, BOOL bCopyKey);
  BOOL RemoveKey(const WCHAR* key);
  void RemoveAll();

  MvPos GetStartPosition() const { return (0 == m_nCount) ? NULL : MV_BEFORE_START_POSITION; }
  void GetNextAssoc(MvPos& rNextPosition, const WCHAR*& rKey, VALUE& rValue) const;

  void InitHashTable(UINT nHashSize, BOOL bAllocNow = TRUE);

  // h = h * 33 + c over the code units, wrapping in 32 bits.
  static UINT HashKey(const WCHAR* key);

 protected:
  CAssoc** m_pHashTable;
  UINT m_nHashSize;
  int m_nCount;
  CAssoc* m_pFreeList;
  CMvPlex* m_pBlockChain;
  int m_nBlockSize;

  CAssoc* NewAssoc();
  void FreeAssoc(CAssoc* pAssoc);
  CAssoc* GetAssocAt(const WCHAR* key, UINT& nHashBucket, UINT& nHashValue) const;
};

template <class VALUE>
CMvMapStringToType<VALUE>::CMvMapStringToType(int nBlockSize)
    : m_pHashTable(NULL),
      m_nHashSize(17),
      m_nCount(0),
      m_pFreeList(NULL),
      m_pBlockChain(NULL),
      m_nBlockSize(nBlockSize) {
  MV_ASSERT(nBlockSize > 0);
  if (m_nBlockSize <= 0) m_nBlockSize = 10;
}

template <class VALUE>
CMvMapStringToType<VALUE>::~CMvMapStringToType() {
  RemoveAll();
  MV_ASSERT(m_nCount == 0);
}

template <class VALUE>
UINT CMvMapStringToType<VALUE>::HashKey(const WCHAR* key) {
  MV_ASSERT(NULL != key);
  UINT nHash = 0;
  if (NULL == key) return nHash;
  while (*key) nHash = (nHash << 5) + nHash + *key++;
  return nHash;
}

template <class VALUE>
void CMvMapStringToType<VALUE>::InitHashTable(UINT nHashSize, BOOL bAllocNow) {
  MV_ASSERT(m_nCount == 0);
  MV_ASSERT(nHashSize > 0);
  // Dropping the table of a filled map would strand its entries and key copies.
  if (0 != m_nCount) return;
  if (0 == nHashSize) nHashSize = 17;

  free(m_pHashTable);
  m_pHashTable = NULL;
  if (bAllocNow) {
    // A byte count beyond 32 bits is a request that fails, as on the device.
    ULONGLONG nBytes = (ULONGLONG)nHashSize * sizeof(CAssoc*);
    if (nBytes <= 0xFFFFFFFFull) {
      m_pHashTable = (CAssoc**)malloc((size_t)nBytes);
      if (NULL != m_pHashTable) memset(m_pHashTable, 0, (size_t)nBytes);
    }
  }
  m_nHashSize = nHashSize;
}

template <class VALUE>
void CMvMapStringToType<VALUE>::RemoveAll() {
  if (NULL != m_pHashTable) {
    for (UINT nBucket = 0; nBucket < m_nHashSize; nBucket++) {
      for (CAssoc* pAssoc = m_pHashTable[nBucket]; NULL != pAssoc; pAssoc = pAssoc->pNext) {
        if (pAssoc->bCopyKey) free((void*)pAssoc->key);
        pAssoc->key = NULL;
      }
    }
    free(m_pHashTable);
    m_pHashTable = NULL;
  }
  m_nCount = 0;
  m_pFreeList = NULL;
  CMvPlex::FreeChain(m_pBlockChain);
  m_pBlockChain = NULL;
}

template <class VALUE>
typename CMvMapStringToType<VALUE>::CAssoc* CMvMapStringToType<VALUE>::NewAssoc() {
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
  return pAssoc;
}

template <class VALUE>
void CMvMapStringToType<VALUE>::FreeAssoc(CAssoc* pAssoc) {
  if (pAssoc->bCopyKey) free((void*)pAssoc->key);
  pAssoc->key = NULL;
  pAssoc->pNext = m_pFreeList;
  m_pFreeList = pAssoc;
  m_nCount--;
  MV_ASSERT(m_nCount >= 0);
  // An emptied map holds no memory.
  if (0 == m_nCount) RemoveAll();
}

template <class VALUE>
typename CMvMapStringToType<VALUE>::CAssoc* CMvMapStringToType<VALUE>::GetAssocAt(
    const WCHAR* key, UINT& nHashBucket, UINT& nHashValue) const {
  nHashValue = HashKey(key);
  nHashBucket = nHashValue % m_nHashSize;
  if (NULL == m_pHashTable) return NULL;

  // The stored full hash is compared first, so strings are compared only on a
  // true hash match.
  for (CAssoc* pAssoc = m_pHashTable[nHashBucket]; NULL != pAssoc; pAssoc = pAssoc->pNext) {
    if (pAssoc->nHashValue == nHashValue && 0 == wcscmp(pAssoc->key, key)) return pAssoc;
  }
  return NULL;
}

template <class VALUE>
BOOL CMvMapStringToType<VALUE>::Lookup(const WCHAR* key, VALUE& rValue) const {
  MV_ASSERT(NULL != key);
  if (NULL == key) return FALSE;
  UINT nHashBucket, nHashValue;
  CAssoc* pAssoc = GetAssocAt(key, nHashBucket, nHashValue);
  if (NULL == pAssoc) return FALSE;
  rValue = pAssoc->value;
  return TRUE;
}

template <class VALUE>
BOOL CMvMapStringToType<VALUE>::SetAt(const WCHAR* key, VALUE newValue, BOOL bCopyKey) {
  MV_ASSERT(NULL != key);
  if (NULL == key) return FALSE;

  UINT nHashBucket, nHashValue;
  CAssoc* pAssoc = GetAssocAt(key, nHashBucket, nHashValue);
  if (NULL != pAssoc) {
    pAssoc->value = newValue;
    return TRUE;
  }

  if (NULL == m_pHashTable) {
    InitHashTable(m_nHashSize, TRUE);
    if (NULL == m_pHashTable) return FALSE;
  }
  // The key copy comes before the association, so that a failed copy leaves
  // the map as it was.
  const WCHAR* pKey = key;
  if (bCopyKey) {
    size_t nLength = wcslen(key) + 1;
    WCHAR* pCopy = (WCHAR*)malloc(nLength * sizeof(WCHAR));
    MV_ASSERT(NULL != pCopy);
    if (NULL == pCopy) return FALSE;
    memcpy(pCopy, key, nLength * sizeof(WCHAR));
    pKey = pCopy;
  }
  pAssoc = NewAssoc();
  if (NULL == pAssoc) {
    if (bCopyKey) free((void*)pKey);
    // A map left empty by the failure holds no memory.
    if (0 == m_nCount) RemoveAll();
    return FALSE;
  }

  pAssoc->nHashValue = nHashValue;
  pAssoc->bCopyKey = bCopyKey ? TRUE : FALSE;
  pAssoc->key = pKey;
  pAssoc->value = newValue;
  // At the head: later insertions into a bucket are found and iterated first.
  pAssoc->pNext = m_pHashTable[nHashBucket];
  m_pHashTable[nHashBucket] = pAssoc;
  return TRUE;
}

template <class VALUE>
BOOL CMvMapStringToType<VALUE>::RemoveKey(const WCHAR* key) {
  MV_ASSERT(NULL != key);
  if (NULL == key || NULL == m_pHashTable) return FALSE;

  UINT nHashValue = HashKey(key);
  CAssoc** ppAssocPrev = &m_pHashTable[nHashValue % m_nHashSize];
  for (CAssoc* pAssoc = *ppAssocPrev; NULL != pAssoc; pAssoc = *ppAssocPrev) {
    if (pAssoc->nHashValue == nHashValue && 0 == wcscmp(pAssoc->key, key)) {
      *ppAssocPrev = pAssoc->pNext;
      FreeAssoc(pAssoc);
      return TRUE;
    }
    ppAssocPrev = &pAssoc->pNext;
  }
  return FALSE;
}

template <class VALUE>
void CMvMapStringToType<VALUE>::GetNextAssoc(MvPos& rNextPosition, const WCHAR*& rKey,
                                             VALUE& rValue) const {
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
