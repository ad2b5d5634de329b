// A chained hash map for integer and pointer keys, over the shared hash
// chain (inner/MVHashChain.h). KEY and VALUE are plain data: no constructors
// or destructors are run; a new entry's value starts as zero.
#pragma once

#include "inner/MVHashChain.h"

template <class KEY, class VALUE>
struct CMvMapAssoc {
  KEY key;
  VALUE value;
  CMvMapAssoc* pNext;  // next association in the same bucket
  UINT nHashValue;     // the full hash, before the modulo
};

template <class KEY, class VALUE>
class CMvMap : public CMvHashChain<CMvMapAssoc<KEY, VALUE>> {
 protected:
  using CAssoc = CMvMapAssoc<KEY, VALUE>;
  using Chain = CMvHashChain<CAssoc>;

 public:
  explicit CMvMap(int nBlockSize = 10) : Chain(nBlockSize) { MV_ASSERT(nBlockSize > 0); }
  ~CMvMap() {
    RemoveAll();
    MV_ASSERT(this->m_nCount == 0);
  }

  BOOL Lookup(KEY key, VALUE& rValue) const;
  // The key's value, inserted as zero when the key is absent.
  VALUE& operator[](KEY key);
  // FALSE only when no memory could be had for a new entry.
  BOOL SetAt(KEY key, VALUE newValue);
  BOOL RemoveKey(KEY key);
  void RemoveAll() { this->ReleaseMemory(); }

  void GetNextAssoc(MvPos& rNextPosition, KEY& rKey, VALUE& rValue) const;

  void InitHashTable(UINT nHashSize, BOOL bAllocNow = TRUE);

  static UINT HashKey(KEY key) { return (UINT)(UINT_PTR)key >> 4; }

 protected:
  CAssoc* GetAssocAt(KEY key) const {
    return this->FindAssoc(HashKey(key), [key](const CAssoc* pAssoc) { return pAssoc->key == key; });
  }
  CAssoc* InsertNew(KEY key);
};

template <class KEY, class VALUE>
void CMvMap<KEY, VALUE>::InitHashTable(UINT nHashSize, BOOL bAllocNow) {
  MV_ASSERT(this->m_nCount == 0);
  MV_ASSERT(nHashSize > 0);
  // Dropping the table of a filled map would strand its entries.
  if (0 != this->m_nCount) return;
  if (0 == nHashSize) nHashSize = 17;

  this->ReplaceTable(nHashSize, bAllocNow);
  if (bAllocNow) MV_ASSERT(NULL != this->m_pHashTable);
}

template <class KEY, class VALUE>
typename CMvMap<KEY, VALUE>::CAssoc* CMvMap<KEY, VALUE>::InsertNew(KEY key) {
  if (NULL == this->m_pHashTable) {
    InitHashTable(this->m_nHashSize, TRUE);
    MV_ASSERT(NULL != this->m_pHashTable);
    if (NULL == this->m_pHashTable) return NULL;
  }
  CAssoc* pAssoc = this->TakeFreeAssoc();
  if (NULL == pAssoc) return NULL;

  memset((void*)pAssoc, 0, sizeof(CAssoc));
  pAssoc->key = key;
  this->LinkAtHead(pAssoc, HashKey(key));
  return pAssoc;
}

template <class KEY, class VALUE>
BOOL CMvMap<KEY, VALUE>::Lookup(KEY key, VALUE& rValue) const {
  CAssoc* pAssoc = GetAssocAt(key);
  if (NULL == pAssoc) return FALSE;
  rValue = pAssoc->value;
  return TRUE;
}

template <class KEY, class VALUE>
VALUE& CMvMap<KEY, VALUE>::operator[](KEY key) {
  CAssoc* pAssoc = GetAssocAt(key);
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
  CAssoc* pAssoc = GetAssocAt(key);
  if (NULL == pAssoc) pAssoc = InsertNew(key);
  if (NULL == pAssoc) return FALSE;
  pAssoc->value = newValue;
  return TRUE;
}

template <class KEY, class VALUE>
BOOL CMvMap<KEY, VALUE>::RemoveKey(KEY key) {
  CAssoc* pAssoc =
      this->UnlinkAssoc(HashKey(key), [key](const CAssoc* pEntry) { return pEntry->key == key; });
  if (NULL == pAssoc) return FALSE;
  this->ReturnAssoc(pAssoc);
  return TRUE;
}

template <class KEY, class VALUE>
void CMvMap<KEY, VALUE>::GetNextAssoc(MvPos& rNextPosition, KEY& rKey, VALUE& rValue) const {
  const CAssoc* pAssoc = this->StepAssoc(rNextPosition);
  if (NULL == pAssoc) return;
  rKey = pAssoc->key;
  rValue = pAssoc->value;
}
