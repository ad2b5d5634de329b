#include "CaptureScreen.h"

#include "QimbaGenericBitmap.h"
#include "QimbaSetup.h"

void GetAppDirectory(WCHAR* pAppDir) {
  pAppDir[0] = 0;
  DWORD nLength = GetModuleFileNameW(NULL, pAppDir, MAX_PATH);
  // A truncated module path names no real directory.
  if (0 == nLength || nLength >= MAX_PATH) {
    pAppDir[0] = 0;
    return;
  }
  for (int i = static_cast<int>(wcslen(pAppDir)) - 1; i >= 0; --i) {
    if (TEXT('\\') == pAppDir[i]) {
      pAppDir[i + 1] = 0;
      break;
    }
  }
}

BOOL FormatCapturePath(WCHAR* pPath, const WCHAR* pAppDir, DWORD dwStamp, int nIndex) {
  int nLength = _snwprintf(pPath, MAX_PATH - 1, TEXT("%sqimba_%010d_%05d.bmp"), pAppDir,
                           static_cast<int>(dwStamp), nIndex);
  pPath[MAX_PATH - 1] = 0;
  return nLength >= 0;
}

BOOL CopyDisplayInto(HBITMAP hBitmap, int nWidth, int nHeight) {
  HDC hDisplayDC = CreateDCW(TEXT("DISPLAY"), NULL, NULL, NULL);
  HDC hMemoryDC = CreateCompatibleDC(hDisplayDC);
  HGDIOBJ hPrevious = SelectObject(hMemoryDC, hBitmap);
  BOOL bCopied = NULL != hDisplayDC &&
                 BitBlt(hMemoryDC, 0, 0, nWidth, nHeight, hDisplayDC, 0, 0, SRCCOPY);
  SelectObject(hMemoryDC, hPrevious);
  DeleteDC(hMemoryDC);
  DeleteDC(hDisplayDC);
  return bCopied;
}

BOOL CaptureScreen(int nCount, int /*nSecond*/) {
  int nWidth = GetSystemMetrics(SM_CXSCREEN);
  int nHeight = GetSystemMetrics(SM_CYSCREEN);
  int nBitsPixel = QimbaGetBitsPixel();
  // Without a display there is no screen to copy and no size for the bitmap
  // (an empty one is a broken precondition of CreateDIB); the reason is on
  // standard error.
  if (nWidth <= 0 || nHeight <= 0) return FALSE;

  CQimbaGenericBitmap* pBitmap = QimbaCreateBitmapObject(nBitsPixel);
  // Without a bitmap of a depth the framework knows there is nothing to save
  // into; the failure is already logged.
  if (0 == pBitmap) return FALSE;
  pBitmap->CreateDIB(nWidth, nHeight);
  HBITMAP hBitmap = pBitmap->GetHBitmap(NULL);

  DWORD dwStamp = GetTickCount();
  for (int nIndex = 1; nIndex <= nCount; ++nIndex) {
    // A copy that failed holds no picture of the screen: no file for it.
    if (!CopyDisplayInto(hBitmap, nWidth, nHeight)) continue;

    WCHAR szAppDir[MAX_PATH] = {0};
    WCHAR szPath[MAX_PATH] = {0};
    GetAppDirectory(szAppDir);
    // A path that does not fit is not cut short into another file's name.
    if (!FormatCapturePath(szPath, szAppDir, dwStamp, nIndex)) continue;
    pBitmap->SaveFile(szPath);
  }
  delete pBitmap;
  return TRUE;
}
