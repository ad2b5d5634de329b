// The font cache: fonts by ID (a path below the resource directory's
// "font\"), shared with a reference count and reloaded in place on a skin change.
#pragma once

#include <windows.h>

class CQimbaFont;

class CMvFontResLoader {
 public:
  CMvFontResLoader();
  // Reports every font still held.
  virtual ~CMvFontResLoader();
  CMvFontResLoader(const CMvFontResLoader&) = delete;
  CMvFontResLoader& operator=(const CMvFontResLoader&) = delete;

  // pFontID uses backslashes. Null, after a log line, when it cannot be loaded.
  CQimbaFont* Get(const WCHAR* pFontID);
  void Release(CQimbaFont* pFont);
  // Every cached font from the current resource directory; TRUE if all reloaded.
  BOOL ReloadAll();
  int GetCount() const;

 private:
  struct Data;
  Data* GetData() const;

  Data* m_pData;
};
