#include "inner/WUniqueID.h"

#include "inner/MVLog.h"

CWUniqueID::CWUniqueID() : m_nNextID(1) { m_SlotTable.SetSize(128, 128); }

CWUniqueID::~CWUniqueID() {}

DWORD CWUniqueID::GetID() {
  DWORD dwID;
  if (WUNIQUEID_NONE != m_nNextID) {
    dwID = (DWORD)m_nNextID++;
  } else {
    dwID = FindUnusedID();
    if (WUNIQUEID_NONE == dwID) {
      MvWriteLogW(MV_LOG_ERROR, TEXT("CWUniqueID::GetID failed, all 1-65534 is used."));
      return dwID;
    }
  }
  RecordID(dwID);
  return dwID;
}

void CWUniqueID::ReleaseID(DWORD dwID) {
  if (!MV_CHECK(0 == HIWORD(dwID))) return;

  const DWORD* pSlots = m_SlotTable.GetData();
  int nSize = m_SlotTable.GetSize();
  for (int i = 0; i < nSize; i++) {
    if (pSlots[i] == dwID) {
      m_SlotTable.SetAt(i, WUNIQUEID_NONE);
      return;
    }
  }
  MvWriteLogW(MV_LOG_WARNING, TEXT("CWUniqueID::ReleaseID, Release ID %d, but not found"),
              (int)dwID);
}

// Into the first free slot, else appended. A free slot holds 0xFF bytes, so
// memchr skips ahead to the slots that may be free instead of testing each.
void CWUniqueID::RecordID(DWORD dwID) {
  const BYTE* pBytes = (const BYTE*)m_SlotTable.GetData();
  size_t nBytes = (size_t)m_SlotTable.GetSize() * sizeof(DWORD);
  size_t nOffset = 0;
  while (nOffset < nBytes) {
    const BYTE* pHit = (const BYTE*)memchr(pBytes + nOffset, 0xFF, nBytes - nOffset);
    if (NULL == pHit) break;
    int nSlot = (int)((size_t)(pHit - pBytes) / sizeof(DWORD));
    if (WUNIQUEID_NONE == m_SlotTable.GetAt(nSlot)) {
      m_SlotTable.SetAt(nSlot, dwID);
      return;
    }
    nOffset = (size_t)(nSlot + 1) * sizeof(DWORD);
  }
  m_SlotTable.Add(dwID);
}

// The first of 1 .. 65534 that no slot holds. One pass over the slots marks
// the IDs in use, rather than one scan of the table per candidate.
DWORD CWUniqueID::FindUnusedID() const {
  BYTE aInUse[0x10000 / 8];
  memset(aInUse, 0, sizeof(aInUse));
  const DWORD* pSlots = m_SlotTable.GetData();
  int nSize = m_SlotTable.GetSize();
  for (int i = 0; i < nSize; i++) {
    DWORD dwSlot = pSlots[i];
    if (dwSlot <= 0xFFFF) aInUse[dwSlot >> 3] |= (BYTE)(1u << (dwSlot & 7));
  }
  for (DWORD dwID = 1; dwID < WUNIQUEID_NONE; dwID++) {
    if (0 == (aInUse[dwID >> 3] & (1u << (dwID & 7)))) return dwID;
  }
  return WUNIQUEID_NONE;
}
