// Small images for the animation tests: every pixel of a coded image names its
// image and its point, so a frame can be checked pixel by pixel against where
// each of its pixels must come from.
#pragma once

#include <memory>

#include <windows.h>

#include "QimbaGenericBitmap.h"

namespace anitest {

enum { kMixed = 0, kFrom = 1, kTo = 2 };

inline DWORD* Pixel32(CQimbaGenericBitmap& bmp, int x, int y) {
  MvBmpData* p = bmp.GetData();
  return reinterpret_cast<DWORD*>(p->pBmpBits) + (size_t)(p->bmInfo.bmHeight - 1 - y) * p->bmInfo.bmWidth + x;
}

inline WORD* Pixel16(CQimbaGenericBitmap& bmp, int x, int y) {
  MvBmpData* p = bmp.GetData();
  const int nRow = (p->bmInfo.bmWidth + 1) & ~1;
  return reinterpret_cast<WORD*>(p->pBmpBits) + (size_t)(p->bmInfo.bmHeight - 1 - y) * nRow + x;
}

inline DWORD GetPixel(CQimbaGenericBitmap& bmp, int x, int y) {
  return 32 == bmp.GetBitsPixel() ? *Pixel32(bmp, x, y) : *Pixel16(bmp, x, y);
}

inline void SetPixel(CQimbaGenericBitmap& bmp, int x, int y, DWORD dwValue) {
  if (32 == bmp.GetBitsPixel())
    *Pixel32(bmp, x, y) = dwValue;
  else
    *Pixel16(bmp, x, y) = (WORD)dwValue;
}

// The code of point (x, y) of an image; x and y below 128.
inline DWORD Code(int nBitsPixel, int nImage, int x, int y) {
  if (32 == nBitsPixel) return 0xFF000000u | (DWORD)nImage << 16 | (DWORD)y << 8 | (DWORD)x;
  return (DWORD)nImage << 14 | (DWORD)y << 7 | (DWORD)x;
}

inline std::unique_ptr<CQimbaGenericBitmap> MakeBitmap(int nBitsPixel, int nWidth, int nHeight) {
  std::unique_ptr<CQimbaGenericBitmap> pBmp(QimbaCreateBitmapObject(nBitsPixel));
  if (pBmp && !pBmp->CreateDIB(nWidth, nHeight)) pBmp.reset();
  return pBmp;
}

inline std::unique_ptr<CQimbaGenericBitmap> MakeCoded(int nBitsPixel, int nImage, int nWidth, int nHeight) {
  std::unique_ptr<CQimbaGenericBitmap> pBmp = MakeBitmap(nBitsPixel, nWidth, nHeight);
  if (!pBmp) return pBmp;
  for (int y = 0; y < nHeight; ++y)
    for (int x = 0; x < nWidth; ++x) SetPixel(*pBmp, x, y, Code(nBitsPixel, nImage, x, y));
  return pBmp;
}

// The three images of a transition at one depth and size: mixed (coded as
// image kMixed, so untouched pixels show), from and to.
struct Images {
  Images(int nBitsPixel, int nWidth, int nHeight)
      : pMixed(MakeCoded(nBitsPixel, kMixed, nWidth, nHeight)),
        pFrom(MakeCoded(nBitsPixel, kFrom, nWidth, nHeight)),
        pTo(MakeCoded(nBitsPixel, kTo, nWidth, nHeight)) {}
  bool Ok() const { return pMixed && pFrom && pTo; }
  std::unique_ptr<CQimbaGenericBitmap> pMixed, pFrom, pTo;
};

}  // namespace anitest
