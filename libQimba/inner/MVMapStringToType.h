// A chained hash map keyed by zero-terminated UTF-16 strings, compared exactly,
// over the shared hash chain (inner/MVHashChain.h). Each key is either copied
// at insertion or borrowed from the caller, who must then keep it alive as
// long as the entry. VALUE is plain data.
#pragma once

#include "inner/MVHashChain.h"

template <class VALUE>
struct CMvMapStringAssoc {
  CMvMapStringAssoc* pNext;  // next association in the same bucket
  UINT nHashValue;
  const WCHAR* key;
  BOOL bCopyKey;  // TRUE when key is an owned copy
  VALUE value;
};

template <class VALUE>
class CMvMapStringToType : public CMvHashChain<CMvMapStringAssoc<VALUE>> {
 protected:
  using CAssoc = CMvMapStringAssoc<VALUE>;
  using Chain = CMvHashChain<CAssoc>;

 public:
  explicit CMvMapStringToType(int nBlockSize = 10) : Chain(nBlockSize) {
    MV_ASSERT(nBlockSize > 0);
    if (this->m_nBlockSize <= 0) this->m_nBlockSize = 10;
  }
  ~CMvMapStringToType() {
    RemoveAll();
    MV_ASSERT(this->m_nCount == 0);
  }

  BOOL Lookup(const WCHAR* key, VALUE& rValue) const;
  // A present key only gets the new value; its stored key and flag stay.
  // FALSE when the key is null or no memory could be had for a new entry.
  BOOL SetAt(const WCHAR* key, VALUE newValue, BOOL bCopyKey);
  BOOL RemoveKey(const WCHAR* key);
  void RemoveAll() {
    this->ForEachAssoc([](CAssoc* pAssoc) { ReleaseKey(pAssoc); });
    this->ReleaseMemory();
  }

  void GetNextAssoc(MvPos& rNextPosition, const WCHAR*& rKey, VALUE& rValue) const;

  void InitHashTable(UINT nHashSize, BOOL bAllocNow = TRUE);

  // h = h * 33 + c over the code units, wrapping in 32 bits.
  static UINT HashKey(const WCHAR* key);

 protected:
  static void ReleaseKey(CAssoc* pAssoc) {
    if (pAssoc->bCopyKey) free((void*)pAssoc->key);
    pAssoc->key = NULL;
  }
  static auto IsKey(const WCHAR* key) {
    return [key](const CAssoc* pAssoc) { return 0 == wcscmp(pAssoc->key, key); };
  }
};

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
  MV_ASSERT(this->m_nCount == 0);
  MV_ASSERT(nHashSize > 0);
  // Dropping the table of a filled map would strand its entries and key copies.
  if (0 != this->m_nCount) return;
  if (0 == nHashSize) nHashSize = 17;
  this->ReplaceTable(nHashSize, bAllocNow);
}

template <class VALUE>
BOOL CMvMapStringToType<VALUE>::Lookup(const WCHAR* key, VALUE& rValue) const {
  MV_ASSERT(NULL != key);
  if (NULL == key) return FALSE;
  const CAssoc* pAssoc = this->FindAssoc(HashKey(key), IsKey(key));
  if (NULL == pAssoc) return FALSE;
  rValue = pAssoc->value;
  return TRUE;
}

template <class VALUE>
BOOL CMvMapStringToType<VALUE>::SetAt(const WCHAR* key, VALUE newValue, BOOL bCopyKey) {
  MV_ASSERT(NULL != key);
  if (NULL == key) return FALSE;

  UINT nHashValue = HashKey(key);
  CAssoc* pAssoc = this->FindAssoc(nHashValue, IsKey(key));
  if (NULL != pAssoc) {
    pAssoc->value = newValue;
    return TRUE;
  }

  if (NULL == this->m_pHashTable) {
    InitHashTable(this->m_nHashSize, TRUE);
    if (NULL == this->m_pHashTable) return FALSE;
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
  pAssoc = this->TakeFreeAssoc();
  if (NULL == pAssoc) {
    if (bCopyKey) free((void*)pKey);
    // A map left empty by the failure holds no memory.
    if (0 == this->m_nCount) RemoveAll();
    return FALSE;
  }

  pAssoc->bCopyKey = bCopyKey ? TRUE : FALSE;
  pAssoc->key = pKey;
  pAssoc->value = newValue;
  this->LinkAtHead(pAssoc, nHashValue);
  return TRUE;
}

template <class VALUE>
BOOL CMvMapStringToType<VALUE>::RemoveKey(const WCHAR* key) {
  MV_ASSERT(NULL != key);
  if (NULL == key || NULL == this->m_pHashTable) return FALSE;

  CAssoc* pAssoc = this->UnlinkAssoc(HashKey(key), IsKey(key));
  if (NULL == pAssoc) return FALSE;
  ReleaseKey(pAssoc);
  this->ReturnAssoc(pAssoc);
  return TRUE;
}

template <class VALUE>
void CMvMapStringToType<VALUE>::GetNextAssoc(MvPos& rNextPosition, const WCHAR*& rKey,
                                             VALUE& rValue) const {
  const CAssoc* pAssoc = this->StepAssoc(rNextPosition);
  if (NULL == pAssoc) return;
  rKey = pAssoc->key;
  rValue = pAssoc->value;
}
