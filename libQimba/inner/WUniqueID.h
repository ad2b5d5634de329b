// 16-bit identifiers from 1 to 65534, handed out in order and taken back.
// Once the fresh IDs are used up, the smallest released one is handed out.
#pragma once

#include <windows.h>

#include "inner/MVArray.h"

#define WUNIQUEID_NONE 0xFFFF  // no ID left; also the mark of a free slot

class CWUniqueID {
 public:
  CWUniqueID();
  ~CWUniqueID();
  CWUniqueID(const CWUniqueID&) = delete;
  CWUniqueID& operator=(const CWUniqueID&) = delete;

  // 0xFFFF when all of 1 .. 65534 are in use.
  DWORD GetID();
  void ReleaseID(DWORD dwID);

 protected:
  int m_nNextID;
  // An ID in use per slot, or 0xFFFF for a free slot; the initial slots hold 0.
  CMvArray<DWORD> m_SlotTable;

  void RecordID(DWORD dwID);
  DWORD FindUnusedID() const;
};
