// 16-bit bitmap: RGB565 pixels, with an optional per-pixel alpha array
// (0..63, colours premultiplied) kept in a companion ".alpha" file on disk.
#pragma once

#include "QimbaGenericBitmap.h"

class CQimba565Bitmap : public CQimbaGenericBitmap {
  QIMBA_DYNCREATE_BEGIN(CQimba565Bitmap, CQimbaGenericBitmap)

 public:
  CQimba565Bitmap();
  explicit CQimba565Bitmap(HBITMAP hBitmap);
  CQimba565Bitmap(const CQimba565Bitmap& bmpSrc);
  CQimba565Bitmap& operator=(const CQimba565Bitmap& bmpSrc);
  virtual ~CQimba565Bitmap();

  virtual BOOL CreateDIB(int nWidth, int nHeight);
  virtual BOOL SaveFile(const WCHAR* pFilePath);
  virtual BOOL LoadFromHBitmap(HBITMAP hBitmap);
  virtual BOOL MakeACopy(CQimbaGenericBitmap** ppCopyBmp);
  virtual BOOL SetPerPixelAlpha(BOOL bPerPixelAlpha);
  virtual BOOL AlphaBlend(int x, int y, int cx, int cy, CQimbaGenericBitmap* pSrcBmp, int xSrc, int ySrc,
                          BLENDFUNCTION blendFunction);
  virtual BOOL MixColor(int x, int y, int cx, int cy, COLORREF crColor, int nAlpha);
  virtual BOOL Rotate(int eAngle, CQimbaGenericBitmap** ppRotatedBmp);

  // pBits (optional) in the section's layout; pAlphaBits (optional) the alpha array.
  BOOL CreateDIB565(int nWidth, int nHeight, const void* pBits, const BYTE* pAlphaBits);
  // pAlphaPath null: no per-pixel alpha.
  BOOL LoadFromFile(const WCHAR* pFilePath, const WCHAR* pAlphaPath);
  BOOL SaveFileAndAlpha(const WCHAR* pFilePath, const WCHAR* pAlphaPath);
  // Like GetHBitmap, also handing out the alpha array.
  HBITMAP GetBmpData(LPBYTE* ppBits, LPBYTE* ppAlphaBits);
};
QIMBA_DYNCREATE_END(CQimba565Bitmap)
