// The public creators of bitmap objects: by depth, and from a BMP file.
#include "QimbaGenericBitmap.h"
#include "inner/MVBmpFile.h"
#include "inner/MVBmpReadFile.h"
#include "inner/MVDebug.h"
#include "inner/MVLog.h"

// Only constructs the object. Its pixels come from a separate CreateDIB call, as Load565 and
// Load32 make below. The caller owns the result and must expect NULL, both when memory runs out
// and for a depth such as 24.
CQimbaGenericBitmap* QimbaCreateBitmapObject(int nBitsPixel) {
  CQimbaGenericBitmap* pBmp = NULL;
  switch (nBitsPixel) {
    case 16:
      pBmp = new (std::nothrow) CQimba565Bitmap;
      if (pBmp == NULL)
        MvWriteLogA(MV_LOG_ERROR, "%s,new fail,sizeof(CQimba565Bitmap)=%u", "QimbaCreateBitmapObject",
                    (unsigned)sizeof(CQimba565Bitmap));
      return pBmp;
    case 32:
      pBmp = new (std::nothrow) CQimba32Bitmap;
      if (pBmp == NULL)
        MvWriteLogA(MV_LOG_ERROR, "%s,new fail,sizeof(CQimba32Bitmap)=%u", "QimbaCreateBitmapObject",
                    (unsigned)sizeof(CQimba32Bitmap));
      return pBmp;
    default:
      MvWriteLogA(MV_LOG_ERROR, "%s,bmBitsPixel is invalid, neither 16 nor 32", "QimbaCreateBitmapObject");
      return NULL;
  }
}

namespace {

const WCHAR* const kLoadName = TEXT("QimbaLoadBmpFromFile");

// The allocation failure returns at once. Later failures only clear bOk, so that the alpha buffer
// and the half-made bitmap are released in one place at the end.
CQimbaGenericBitmap* Load565(const WCHAR* pFilePath, const BITMAPINFO& bmi, LPBYTE pBits, BOOL bPerPixelAlpha,
                             const WCHAR* pAlphaPath) {
  CQimba565Bitmap* pBmp = new (std::nothrow) CQimba565Bitmap;
  if (pBmp == NULL) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("%s, new fail, sizeof(CQimba565Bitmap)=%u"), kLoadName,
                (unsigned)sizeof(CQimba565Bitmap));
    return NULL;
  }
  const int nWidth = bmi.bmiHeader.biWidth, nHeight = bmi.bmiHeader.biHeight;
  LPBYTE pAlpha = NULL;
  BOOL bOk = TRUE;
  if (bPerPixelAlpha) {
    // Asking for per-pixel alpha without naming an alpha file fails the load; there is no fallback
    // to an opaque bitmap.
    if (pAlphaPath == NULL) {
      MvWriteLogW(MV_LOG_ERROR, TEXT("%s, load %s , bPerPixelAlpha is TRUE but pAlphaPath is NULL"), kLoadName,
                  pFilePath);
      bOk = FALSE;
    } else {
      DWORD dwAlphaSize = 0;
      pAlpha = MvReadBitmapFile(pAlphaPath, &dwAlphaSize);
      if (pAlpha == NULL) {
        MvWriteLogW(MV_LOG_ERROR, TEXT("%s, read %s failed"), kLoadName, pAlphaPath);
        bOk = FALSE;
      } else if (dwAlphaSize < GetAlphaDataLen(nWidth, nHeight)) {
        // GetAlphaDataLen gives the minimum for this width and height. A longer alpha file is
        // accepted, a shorter one is refused before CreateDIB565 is handed the buffer.
        MvWriteLogW(MV_LOG_ERROR, TEXT("%s, read %s failed, the length is not enough"), kLoadName, pAlphaPath);
        bOk = FALSE;
      }
    }
  }
  // pAlpha is still NULL here when no per-pixel alpha was asked for. The test of bOk comes first,
  // so a failed alpha load never reaches CreateDIB565.
  if (bOk && !pBmp->CreateDIB565(nWidth, nHeight, pBits, pAlpha)) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("%s, CreateDIB %s failed"), kLoadName, pFilePath);
    bOk = FALSE;
  }
  delete[] pAlpha;
  if (!bOk) {
    delete pBmp;
    return NULL;
  }
  return pBmp;
}

// Needs no alpha path, unlike Load565: the flag goes straight to CreateDIB32 along with the
// pixels.
CQimbaGenericBitmap* Load32(const WCHAR* pFilePath, const BITMAPINFO& bmi, LPBYTE pBits, BOOL bPerPixelAlpha) {
  CQimba32Bitmap* pBmp = new (std::nothrow) CQimba32Bitmap;
  if (pBmp == NULL) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("%s, new fail, sizeof(CQimba32Bitmap)=%u"), kLoadName,
                (unsigned)sizeof(CQimba32Bitmap));
    return NULL;
  }
  if (!pBmp->CreateDIB32(bmi.bmiHeader.biWidth, bmi.bmiHeader.biHeight, pBits, bPerPixelAlpha)) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("%s, CreateDIB %s failed"), kLoadName, pFilePath);
    delete pBmp;
    return NULL;
  }
  return pBmp;
}

}  // namespace

// Reads the whole file, then picks the loader by the header's bit count. pAlphaPath is used for
// 16-bit files only. The caller deletes the returned bitmap; NULL stands for every kind of
// failure, and the log tells which.
CQimbaGenericBitmap* QimbaLoadBmpFromFile(const WCHAR* pFilePath, BOOL bPerPixelAlpha, const WCHAR* pAlphaPath) {
  if (!MV_CHECK(NULL != pFilePath)) return NULL;
  DWORD dwSize = 0;
  LPBYTE pFile = MvReadBitmapFile(pFilePath, &dwSize);
  if (pFile == NULL) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("%s, QimbaReadFile %s failed"), kLoadName, pFilePath);
    return NULL;
  }
  BITMAPINFO bmi;
  LPBYTE pBits = NULL;
  CQimbaGenericBitmap* pBmp = NULL;
  // A file too short for a header is bad input, not a programming error.
  if (dwSize <= MIN_BITMAP_BUF_LEN || !GetBitmapInfoFromBuffer(pFile, dwSize, &bmi, &pBits)) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("%s, %s is not a valid bitmap"), kLoadName, pFilePath);
  } else if (bmi.bmiHeader.biBitCount == 16) {
    pBmp = Load565(pFilePath, bmi, pBits, bPerPixelAlpha, pAlphaPath);
  } else if (bmi.bmiHeader.biBitCount == 32) {
    pBmp = Load32(pFilePath, bmi, pBits, bPerPixelAlpha);
  } else {
    MvWriteLogW(MV_LOG_ERROR, TEXT("%s, %s is neither  16 nor 32 bitmap"), kLoadName, pFilePath);
  }
  // pBits was obtained from this buffer, so the buffer may go only after the loader has returned.
  // All branches, the failed ones included, come through here.
  delete[] pFile;
  return pBmp;
}
