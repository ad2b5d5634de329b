// Reader of a bitmap description: a key=value document naming the BMP file
// (src), per-pixel alpha (pa), a transparent colour (tc) and a constant alpha (ca).
#pragma once

#include <windows.h>

class CReadBitmapConfInfo {
 public:
  CReadBitmapConfInfo();
  virtual ~CReadBitmapConfInfo();
  CReadBitmapConfInfo(const CReadBitmapConfInfo&) = delete;
  CReadBitmapConfInfo& operator=(const CReadBitmapConfInfo&) = delete;

  // FALSE, with the reader cleaned, when the file cannot be read or is invalid.
  BOOL LoadBitmapConfFile(const WCHAR* pBitmapConfFile);
  void Clean();
  BOOL IsLoaded() const;

  // Each requires a successful load.
  const WCHAR* GetBitmapFullPath() const;
  const WCHAR* GetAlphaFullPath() const;
  BOOL HasPerPixelAlpha() const;
  BOOL GetTransColor(COLORREF* pcrTrans) const;
  BOOL GetConstantAlpha(int* pnConstantAlpha) const;

 private:
  struct Data;
  Data* GetData() const;
  BOOL Parse(const WCHAR* pBitmapConfFile);

  Data* m_pData;
};
