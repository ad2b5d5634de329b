#include "inner/MVHueResults.h"

#include <cstdint>
#include <cstring>
#include <new>

namespace qimba {

struct CMvHue565Results::Table {
  LONG nRefs;  // the cache's own reference and one per Apply using it
  int nOffsetHue;
  WORD wResults[65536];
};

CMvHue565Results::~CMvHue565Results() {
  for (Slot& slot : m_slots)
    if (slot.pTable != NULL) Release(slot.pTable);
}

void CMvHue565Results::Release(Table* pTable) {
  if (InterlockedDecrement(&pTable->nRefs) == 0) delete pTable;
}

CMvHue565Results::Table* CMvHue565Results::Acquire(int nOffsetHue, Build eBuild) {
  {
    std::lock_guard<std::mutex> lock(m_lock);
    for (Slot& slot : m_slots)
      if (slot.pTable != NULL && slot.pTable->nOffsetHue == nOffsetHue) {
        slot.nLastUse = ++m_nUses;
        InterlockedIncrement(&slot.pTable->nRefs);
        return slot.pTable;
      }
    if (eBuild == kHeldOnly) return NULL;
    if (eBuild == kOnRepeat && m_nLastMissed != nOffsetHue) {
      m_nLastMissed = nOffsetHue;
      return NULL;
    }
  }
  // Built outside the lock: two threads missing together both build, and
  // the later one's table replaces the earlier one's.
  Table* pNew = new (std::nothrow) Table;
  if (pNew == NULL) return NULL;
  pNew->nRefs = 2;  // the slot's and the caller's
  pNew->nOffsetHue = nOffsetHue;
  m_pfnBuild(pNew->wResults, nOffsetHue);
  Table* pOld = NULL;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    Slot* pSlot = &m_slots[0];
    for (Slot& slot : m_slots) {
      if (slot.pTable != NULL && slot.pTable->nOffsetHue == nOffsetHue) {
        pSlot = &slot;
        break;
      }
      if (slot.pTable == NULL || slot.nLastUse < pSlot->nLastUse) pSlot = &slot;
    }
    pOld = pSlot->pTable;
    pSlot->pTable = pNew;
    pSlot->nLastUse = ++m_nUses;
  }
  if (pOld != NULL) Release(pOld);
  return pNew;
}

BOOL CMvHue565Results::Apply(WORD* d, int n, int nOffsetHue, Build eBuild) {
  Table* pTable = Acquire(nOffsetHue, eBuild);
  if (pTable == NULL) return FALSE;
  const WORD* T = pTable->wResults;
  int i = 0;
  // Four pixels a word: fewer loads and stores beside the table's.
  for (; i + 4 <= n; i += 4) {
    uint64_t v;
    memcpy(&v, d + i, sizeof(v));
    const uint64_t r = (uint64_t)T[v & 0xFFFF] | ((uint64_t)T[(v >> 16) & 0xFFFF] << 16) |
                       ((uint64_t)T[(v >> 32) & 0xFFFF] << 32) | ((uint64_t)T[v >> 48] << 48);
    memcpy(d + i, &r, sizeof(r));
  }
  for (; i < n; ++i) d[i] = T[d[i]];
  Release(pTable);
  return TRUE;
}

}  // namespace qimba
