// Bytes as a BMP file image: parsed, and when accepted, loaded into a bitmap
// of its depth and blended, so every accepted header's pixels are read.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "QimbaGenericBitmap.h"
#include "inner/MVBmpFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  if (nSize <= MIN_BITMAP_BUF_LEN || nSize > 1 << 20) return 0;
  std::vector<BYTE> buf(pData, pData + nSize);
  BITMAPINFO bmi;
  LPBYTE pBits = NULL;
  if (!GetBitmapInfoFromBuffer(buf.data(), (DWORD)buf.size(), &bmi, &pBits)) return 0;
  const int nBits = bmi.bmiHeader.biBitCount;
  if (nBits != 16 && nBits != 32) return 0;
  const int w = bmi.bmiHeader.biWidth, h = bmi.bmiHeader.biHeight;
  if ((long long)w * h > 1 << 20) return 0;
  CQimbaGenericBitmap* pBmp = QimbaCreateBitmapObject(nBits);
  CQimbaGenericBitmap* pSrc = QimbaCreateBitmapObject(nBits);
  const BOOL bMade = nBits == 16 ? static_cast<CQimba565Bitmap*>(pBmp)->CreateDIB565(w, h, pBits, NULL)
                                 : static_cast<CQimba32Bitmap*>(pBmp)->CreateDIB32(w, h, pBits, TRUE);
  if (bMade && pSrc->CreateDIB(w, h)) {
    const BLENDFUNCTION bf = {AC_SRC_OVER, 0, 100, AC_SRC_OVER};
    pSrc->AlphaBlend(0, 0, w, h, pBmp, 0, 0, bf);
    pBmp->SetHSLOffsetHue(45);
  }
  delete pBmp;
  delete pSrc;
  return 0;
}
