#include "ShowBitmap.h"

#include "QimbaBmpFormat.h"
#include "QimbaGenericBitmap.h"

namespace {

BOOL FileExists(const WCHAR* pPath) {
  DWORD dwAttributes = GetFileAttributesW(pPath);
  return INVALID_FILE_ATTRIBUTES != dwAttributes && 0 == (dwAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Blends pImage onto a copy of the display area it covers and puts the result
// back: the bitmap objects blend only between bitmaps of one depth.
BOOL BlendOntoDisplay(HDC hDisplayDC, CQimbaGenericBitmap* pImage, int x, int y) {
  const int nWidth = pImage->GetWidth(), nHeight = pImage->GetHeight();
  CQimbaGenericBitmap* pBackground = QimbaCreateBitmapObject(pImage->GetBitsPixel());
  if (0 == pBackground) return FALSE;
  BOOL bOk = pBackground->CreateDIB(nWidth, nHeight);
  if (bOk) {
    HDC hMemoryDC = CreateCompatibleDC(hDisplayDC);
    HGDIOBJ hPrevious = SelectObject(hMemoryDC, pBackground->GetHBitmap(NULL));
    bOk = ::BitBlt(hMemoryDC, 0, 0, nWidth, nHeight, hDisplayDC, x, y, SRCCOPY);
    SelectObject(hMemoryDC, hPrevious);
    DeleteDC(hMemoryDC);
    pBackground->UnLock();
  }
  BLENDFUNCTION blend = {AC_SRC_OVER, 0, 0, AC_SRC_ALPHA};
  bOk = bOk && pBackground->AlphaBlend(0, 0, nWidth, nHeight, pImage, 0, 0, blend);
  bOk = bOk && pBackground->BltToDc(hDisplayDC, x, y, nWidth, nHeight, 0, 0, SRCCOPY);
  delete pBackground;
  return bOk;
}

}  // namespace

ShowResult ShowBitmap(const WCHAR* pFilePath, int x, int y, BOOL bPixelAlpha) {
  if (!FileExists(pFilePath)) return SHOW_NO_FILE;

  WCHAR szAlphaPath[MAX_PATH] = {0};
  wcsncpy(szAlphaPath, pFilePath, MAX_PATH - 1);
  BOOL bHasAlphaFile = GetAlphaPathFromBmpPath(szAlphaPath) && FileExists(szAlphaPath);

  // Which depth the file has decides how its alpha is found: 16-bit images
  // carry it in the companion file, 32-bit ones in their pixels.
  CQimbaGenericBitmap* pImage = QimbaLoadBmpFromFile(pFilePath, FALSE, NULL);
  if (0 == pImage) return SHOW_BAD_IMAGE;
  BOOL bBlend = FALSE;
  if (16 == pImage->GetBitsPixel() && bHasAlphaFile) {
    delete pImage;
    pImage = QimbaLoadBmpFromFile(pFilePath, TRUE, szAlphaPath);
    if (0 == pImage) return SHOW_BAD_IMAGE;
    bBlend = TRUE;
  } else if (32 == pImage->GetBitsPixel() && bPixelAlpha) {
    bBlend = pImage->SetPerPixelAlpha(TRUE);
  }

  HDC hDisplayDC = CreateDCW(TEXT("DISPLAY"), NULL, NULL, NULL);
  if (0 == hDisplayDC) {
    delete pImage;
    return SHOW_NO_DISPLAY;
  }
  BOOL bOk = bBlend ? BlendOntoDisplay(hDisplayDC, pImage, x, y)
                    : pImage->BltToDc(hDisplayDC, x, y, pImage->GetWidth(), pImage->GetHeight(), 0, 0,
                                      SRCCOPY);
  DeleteDC(hDisplayDC);
  delete pImage;
  return bOk ? SHOW_OK : SHOW_DRAW_FAILED;
}
