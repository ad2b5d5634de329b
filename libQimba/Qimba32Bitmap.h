// 32-bit bitmap: pixels of bytes blue, green, red, alpha.
#pragma once

#include "QimbaGenericBitmap.h"

class CQimba32Bitmap : public CQimbaGenericBitmap {
  QIMBA_DYNCREATE_BEGIN(CQimba32Bitmap, CQimbaGenericBitmap)

 public:
  CQimba32Bitmap();
  explicit CQimba32Bitmap(HBITMAP hBitmap);
  CQimba32Bitmap(const CQimba32Bitmap& bmpSrc);
  CQimba32Bitmap& operator=(const CQimba32Bitmap& bmpSrc);
  virtual ~CQimba32Bitmap();

  virtual BOOL CreateDIB(int nWidth, int nHeight);
  virtual BOOL SaveFile(const WCHAR* pFilePath);
  virtual BOOL LoadFromHBitmap(HBITMAP hBitmap);
  virtual BOOL MakeACopy(CQimbaGenericBitmap** ppCopyBmp);
  virtual BOOL SetPerPixelAlpha(BOOL bPerPixelAlpha);
  virtual BOOL AlphaBlend(int x, int y, int cx, int cy, CQimbaGenericBitmap* pSrcBmp, int xSrc, int ySrc,
                          BLENDFUNCTION blendFunction);
  virtual BOOL MixColor(int x, int y, int cx, int cy, COLORREF crColor, int nAlpha);
  virtual BOOL Rotate(int eAngle, CQimbaGenericBitmap** ppRotatedBmp);

  // pBits (optional) in the section's layout.
  BOOL CreateDIB32(int nWidth, int nHeight, const void* pBits, BOOL bPerPixelAlpha);
  BOOL LoadFromFile(const WCHAR* pFilePath, BOOL bPerPixelAlpha);
  // Colour channels times the pixel's alpha / 256; then per-pixel alpha is on.
  BOOL PreMulAlpha();
};
QIMBA_DYNCREATE_END(CQimba32Bitmap)
