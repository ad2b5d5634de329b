// A bitmap held by a layer or style: either a bitmap ID, resolved through the
// bitmap cache at the first GetBitmap and given back when the handle changes or
// goes, or a copy of an application's bitmap that the handle owns.
#pragma once

#include <windows.h>

class CQimbaGenericBitmap;

class CQimbaLoadBitmap {
 public:
  CQimbaLoadBitmap();
  explicit CQimbaLoadBitmap(const WCHAR* pBitmapID);
  // Takes a copy of pBitmap.
  explicit CQimbaLoadBitmap(CQimbaGenericBitmap* pBitmap);
  CQimbaLoadBitmap(const CQimbaLoadBitmap& rhs);
  CQimbaLoadBitmap& operator=(const CQimbaLoadBitmap& rhs);
  ~CQimbaLoadBitmap();

  // The same ID in any letter case keeps what is loaded.
  void SetBitmapFromRes(const WCHAR* pBitmapID);
  // A copy of pBitmap when it is loaded, else no bitmap.
  void SetBitmapFromApp(CQimbaGenericBitmap* pBitmap);
  // The bitmap in use; by ID it is loaded on first use. Null when none.
  CQimbaGenericBitmap* GetBitmap();
  // By ID: gives the cached bitmap back and keeps the ID for the next GetBitmap.
  void UnloadBitmap();
  void Clean();
  void DoCopy(const CQimbaLoadBitmap& rhs);

  // By ID with the cached bitmap taken (GetBitmap ran since the last Unload).
  BOOL HoldsCachedBitmap() const;
  int GetKind() const;
  // The ID of the last SetBitmapFromRes.
  const WCHAR* GetResID() const;

 private:
  struct Data;
  Data* GetData() const;
  void TakeCopy(CQimbaGenericBitmap* pBitmap, const WCHAR* pFailMessage);

  Data* m_pData;
};
