// The bitmap cache: bitmaps by ID (a path below the resource directory's
// "bitmap\"), shared with a reference count and reloaded in place on a skin change.
#pragma once

#include <windows.h>

class CQimbaGenericBitmap;

class CMvBitmapResLoader {
 public:
  CMvBitmapResLoader();
  // Reports every bitmap still held.
  virtual ~CMvBitmapResLoader();
  CMvBitmapResLoader(const CMvBitmapResLoader&) = delete;
  CMvBitmapResLoader& operator=(const CMvBitmapResLoader&) = delete;

  // pBitmapID uses backslashes. Null, after a log line, when it cannot be loaded.
  CQimbaGenericBitmap* Get(const WCHAR* pBitmapID);
  void Release(CQimbaGenericBitmap* pBitmap);
  // Every cached bitmap from the current resource directory; TRUE if all reloaded.
  BOOL ReloadAll();
  int GetCount() const;

 private:
  struct Data;
  Data* GetData() const;

  Data* m_pData;
};
