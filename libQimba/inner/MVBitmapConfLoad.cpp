/*
 * Loads a bitmap by way of a description file that names the pixel file, an optional alpha file
 * and attributes. One path has QimbaLoadBmpFromFile build a new object; the other reads and checks
 * the pixel file itself and recreates the pixels inside an existing object, which keeps its
 * address for those who hold it. Both finish by applying the transparent colour and constant
 * alpha, once the pixels are in place.
 */
#include "inner/MVBitmapConfLoad.h"

#include "QimbaGenericBitmap.h"
#include "QimbaSetup.h"
#include "inner/MVBmpData.h"
#include "inner/MVBmpFile.h"
#include "inner/MVDebug.h"
#include "inner/MVLog.h"
#include "inner/MVReadFile.h"
#include "inner/ReadBitmapConfInfo.h"

namespace {

// Transparent colour and constant alpha, set only when the description has them.
void ApplyAttributes(CQimbaGenericBitmap* pBitmap, const CReadBitmapConfInfo& confInfo) {
  COLORREF crTrans = 0;
  if (confInfo.GetTransColor(&crTrans)) pBitmap->SetTransColor(TRUE, crTrans);
  int nConstantAlpha = 0;
  if (confInfo.GetConstantAlpha(&nConstantAlpha)) pBitmap->SetConstantAlpha(TRUE, nConstantAlpha);
}

// The 16 bits of a 565 pixel are all taken by colour, so per-pixel alpha comes from a second file
// and is passed as its own plane. Without it pAlpha stays null, which delete[] accepts.
BOOL Recreate565(CQimbaGenericBitmap* pBitmap, const CReadBitmapConfInfo& confInfo, const BITMAPINFO& bmi,
                 LPBYTE pBits) {
  const WCHAR* pBitmapPath = confInfo.GetBitmapFullPath();
  const int nWidth = bmi.bmiHeader.biWidth, nHeight = bmi.bmiHeader.biHeight;
  LPBYTE pAlpha = NULL;
  if (confInfo.HasPerPixelAlpha()) {
    const WCHAR* pAlphaPath = confInfo.GetAlphaFullPath();
    DWORD dwAlphaSize = 0;
    pAlpha = QimbaReadFile(pAlphaPath, &dwAlphaSize, QimbaGetPackPassword());
    if (NULL == pAlpha) {
      MvWriteLogW(MV_LOG_ERROR, TEXT("read %s failed"), pAlphaPath);
      return FALSE;
    }
    // Rows of the plane have an even length, so a 5 by 3 bitmap needs 18 bytes. A longer file is
    // accepted; a shorter one cannot cover all the pixels.
    if (dwAlphaSize < GetAlphaDataLen(nWidth, nHeight)) {
      MvWriteLogW(MV_LOG_ERROR, TEXT("read %s failed, the length is not enough"), pAlphaPath);
      delete[] pAlpha;
      return FALSE;
    }
  }
  // The cast relies on the class check the caller made against the file's depth.
  BOOL bResult = ((CQimba565Bitmap*)pBitmap)->CreateDIB565(nWidth, nHeight, pBits, pAlpha);
  if (!bResult) MvWriteLogW(MV_LOG_ERROR, TEXT("CreateDIB %s failed"), pBitmapPath);
  delete[] pAlpha;
  return bResult;
}

// The alpha of a 32-bit bitmap is in the pixels themselves, so the flag alone is passed and no
// second file is read.
BOOL Recreate32(CQimbaGenericBitmap* pBitmap, const CReadBitmapConfInfo& confInfo, const BITMAPINFO& bmi,
                LPBYTE pBits) {
  BOOL bResult = ((CQimba32Bitmap*)pBitmap)
                     ->CreateDIB32(bmi.bmiHeader.biWidth, bmi.bmiHeader.biHeight, pBits,
                                   confInfo.HasPerPixelAlpha());
  if (!bResult) MvWriteLogW(MV_LOG_ERROR, TEXT("CreateDIB %s failed"), confInfo.GetBitmapFullPath());
  return bResult;
}

}  // namespace

CQimbaGenericBitmap* MvLoadBitmapFromConfFile(const WCHAR* pBitmapConfFile) {
  if (!MV_CHECK(NULL != pBitmapConfFile)) return NULL;
  CReadBitmapConfInfo confInfo;
  if (!confInfo.LoadBitmapConfFile(pBitmapConfFile)) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("load file %s failed"), pBitmapConfFile);
    return NULL;
  }
  const BOOL bPerPixelAlpha = confInfo.HasPerPixelAlpha();
  CQimbaGenericBitmap* pBitmap = QimbaLoadBmpFromFile(confInfo.GetBitmapFullPath(), bPerPixelAlpha,
                                                      bPerPixelAlpha ? confInfo.GetAlphaFullPath() : NULL);
  if (NULL == pBitmap) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("QimbaLoadBmpFromFile %s failed"), confInfo.GetBitmapFullPath());
    return NULL;
  }
  ApplyAttributes(pBitmap, confInfo);
  return pBitmap;
}

// Until the Recreate call pBitmap is merely inspected, so an unreadable file, a wrong depth or a
// class mismatch leaves the old picture as it was.
BOOL MvLoadBitmapFromConfFile(CQimbaGenericBitmap* pBitmap, const WCHAR* pBitmapConfFile) {
  if (!MV_CHECK(NULL != pBitmap)) return FALSE;
  if (!MV_CHECK(NULL != pBitmapConfFile)) return FALSE;
  CReadBitmapConfInfo confInfo;
  if (!confInfo.LoadBitmapConfFile(pBitmapConfFile)) return FALSE;

  const WCHAR* pBitmapPath = confInfo.GetBitmapFullPath();
  DWORD dwSize = 0;
  LPBYTE pFile = QimbaReadFile(pBitmapPath, &dwSize, QimbaGetPackPassword());
  if (NULL == pFile) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("QimbaReadFile %s failed"), pBitmapPath);
    return FALSE;
  }
  BITMAPINFO bmi;
  LPBYTE pBits = NULL;
  BOOL bResult = FALSE;
  // A file too short for the headers is bad input, not a programming error.
  if (dwSize <= MIN_BITMAP_BUF_LEN || !GetBitmapInfoFromBuffer(pFile, dwSize, &bmi, &pBits)) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("%s is not a valid bitmap"), pBitmapPath);
  } else if (16 != bmi.bmiHeader.biBitCount && 32 != bmi.bmiHeader.biBitCount) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("%s is not a 16 or a 32 bitmap"), pBitmapPath);
  } else if (!pBitmap->IsKindOf(16 == bmi.bmiHeader.biBitCount ? QIMBA_CLASS_NAME(CQimba565Bitmap)
                                                               : QIMBA_CLASS_NAME(CQimba32Bitmap))) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("%s is not match when changing skin"), pBitmapPath);
  } else {
    bResult = (16 == bmi.bmiHeader.biBitCount) ? Recreate565(pBitmap, confInfo, bmi, pBits)
                                               : Recreate32(pBitmap, confInfo, bmi, pBits);
    if (bResult) ApplyAttributes(pBitmap, confInfo);
  }
  // Freed on success and failure alike, and last, after the final use of pBits.
  delete[] pFile;
  return bResult;
}
