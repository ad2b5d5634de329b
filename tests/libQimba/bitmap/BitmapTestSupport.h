// Pixel access for the bitmap object tests, by image point (y = 0 at the top).
#pragma once

#include "QimbaGenericBitmap.h"

namespace bmptest {

inline DWORD* Pixel32(CQimbaGenericBitmap& bmp, int x, int y) {
  MvBmpData* p = bmp.GetData();
  return reinterpret_cast<DWORD*>(p->pBmpBits) + (size_t)(p->bmInfo.bmHeight - 1 - y) * p->bmInfo.bmWidth + x;
}

inline WORD* Pixel16(CQimbaGenericBitmap& bmp, int x, int y) {
  MvBmpData* p = bmp.GetData();
  const int nRow = (p->bmInfo.bmWidth + 1) & ~1;
  return reinterpret_cast<WORD*>(p->pBmpBits) + (size_t)(p->bmInfo.bmHeight - 1 - y) * nRow + x;
}

inline BLENDFUNCTION Blend(int nAlpha, BYTE bFormat = AC_SRC_OVER) {
  BLENDFUNCTION bf = {AC_SRC_OVER, 0, (BYTE)nAlpha, bFormat};
  return bf;
}

}  // namespace bmptest
