// The colour cache: colours by ID from the colour table "color\qimba.color" of
// the resource directory, shared with a reference count and updated in place
// on a skin change.
#pragma once

#include <windows.h>

class CQimbaColor;

class CMvColorResLoader {
 public:
  CMvColorResLoader();
  // Reports every colour still held.
  virtual ~CMvColorResLoader();
  CMvColorResLoader(const CMvColorResLoader&) = delete;
  CMvColorResLoader& operator=(const CMvColorResLoader&) = delete;

  // Null when the table cannot be loaded (logged) or lacks the ID (not logged).
  CQimbaColor* Get(const WCHAR* pColorID);
  void Release(CQimbaColor* pColor);
  // The table from the current resource directory, then every cached colour
  // from it; TRUE if all were found.
  BOOL ReloadAll();
  int GetCount() const;

 private:
  struct Data;
  Data* GetData() const;
  BOOL LoadColorTable();

  Data* m_pData;
};
