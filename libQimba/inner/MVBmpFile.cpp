/*
 * Writes pixel blocks out as BMP files, finds the pixels inside a BMP image held in memory, and
 * loads the alpha array stored beside a 16-bit bitmap. Both save functions build their headers on
 * the stack and share one checked writer. The parser copies no pixels: it hands back a pointer
 * into the caller's buffer, which must therefore outlive every use of them. The alpha path is
 * derived in place from the bitmap path before the alpha file is read.
 */
#include <new>

#include "inner/MVBmpFile.h"

#include "QimbaBmpFormat.h"

#include "inner/MVBmpData.h"
#include "inner/MVDebug.h"
#include "inner/MVLog.h"

namespace {

// Values are put together byte by byte, so they may lie at unaligned offsets such as the pixel
// offset at byte 10.
inline DWORD ReadWord(const BYTE* p) { return (DWORD)p[0] | ((DWORD)p[1] << 8); }
inline DWORD ReadDword(const BYTE* p) { return ReadWord(p) | (ReadWord(p + 2) << 16); }

// Creates the file and writes the headers and the pixels, each write checked.
BOOL WriteBmp(const WCHAR* pName, const WCHAR* pSaveFileName, const BYTE* pHeaders, DWORD dwInfoLen,
              const void* pData, DWORD dwData) {
  // An existing file is replaced, and share mode 0 keeps others from opening it while it is being
  // written.
  HANDLE hFile = CreateFileW(pSaveFileName, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  if (hFile == INVALID_HANDLE_VALUE) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("%s, CreateFile (%s) fail, GetLastError is %d"),
                pName, pSaveFileName, (int)GetLastError());
    return FALSE;
  }
  // The headers lie back to back, so they go out in one write.
  const void* pParts[2] = {pHeaders, pData};
  const DWORD dwLens[2] = {14 + dwInfoLen, dwData};
  BOOL bResult = TRUE;
  for (int i = 0; i < 2 && bResult; ++i) {
    DWORD dwWritten = 0;
    // A write that succeeds but stores fewer bytes than asked counts as a failure too, and the
    // loop condition then skips the remaining part.
    if (!WriteFile(hFile, pParts[i], dwLens[i], &dwWritten, NULL) || dwWritten != dwLens[i]) {
      MvWriteLogW(MV_LOG_ERROR, TEXT("%s, WriteFile (%s) fail, GetLastError is %d"),
                  pName, pSaveFileName, (int)GetLastError());
      bResult = FALSE;
    }
  }
  CloseHandle(hFile);
  return bResult;
}

}  // namespace

BOOL Save565BmpFile(const WCHAR* pSaveFileName, const void* pData, int nWidth, int nHeight) {
  if (!MV_CHECK(nWidth > 0)) return FALSE;
  if (!MV_CHECK(nHeight > 0)) return FALSE;
  if (!MV_CHECK(NULL != pData)) return FALSE;
  if (!MV_CHECK(NULL != pSaveFileName)) return FALSE;
  // pData must hold whole padded rows: a 16-bit image 3 pixels wide takes 8 bytes a row, not 6.
  const DWORD n = GetDibDataLen(nWidth, nHeight, 16);
  BYTE headers[MV_BMP565_HEADERS_SIZE];
  MvWriteBmpHeaders(headers, nWidth, nHeight, 16);
  return WriteBmp(TEXT("Save565BmpFile"), pSaveFileName, headers, 56, pData, n);
}

BOOL Save32BmpFile(const WCHAR* pSaveFileName, const void* pData, int nWidth, int nHeight) {
  if (!MV_CHECK(nWidth > 0)) return FALSE;
  if (!MV_CHECK(nHeight > 0)) return FALSE;
  if (!MV_CHECK(NULL != pData)) return FALSE;
  if (!MV_CHECK(NULL != pSaveFileName)) return FALSE;
  const DWORD n = GetDibDataLen(nWidth, nHeight, 32);
  BYTE headers[MV_BMP32_HEADERS_SIZE];
  MvWriteBmpHeaders(headers, nWidth, nHeight, 32);
  return WriteBmp(TEXT("Save32BmpFile"), pSaveFileName, headers, 44, pData, n);
}

BOOL GetBitmapInfoFromBuffer(LPBYTE lpBuffer, DWORD nBuffLen, BITMAPINFO* pBmpInfo, LPBYTE* ppBmpBits) {
  if (!MV_CHECK(NULL != lpBuffer)) return FALSE;
  if (!MV_CHECK((nBuffLen > MIN_BITMAP_BUF_LEN))) return FALSE;
  if (!MV_CHECK(NULL != ppBmpBits)) return FALSE;
  static_assert(sizeof(BITMAPINFO) == 44, "info part of a BMP file image");

  // The bytes 'B', 'M' read as a little-endian word. The length check above already covers this
  // word and the offset at bytes 10 to 13.
  BOOL bValid = ReadWord(lpBuffer) == 0x4D42;
  const DWORD dwOffBits = ReadDword(lpBuffer + 10);
  // The 44 bytes after the file header, the info part and the pixels start
  // inside the buffer (the length check alone lets 47..57-byte buffers through).
  bValid = bValid && nBuffLen >= 14 + sizeof(BITMAPINFO) && dwOffBits >= 14 && dwOffBits <= nBuffLen;
  // The header fields are read only while bValid holds, so a refused image never has its sizes
  // looked at.
  if (bValid) memcpy(pBmpInfo, lpBuffer + 14, sizeof(BITMAPINFO));

  // Sizes come from outside: only positive sizes and bit counts are taken
  // (the loaders choose the depths they accept), and the pixels must fit the
  // bytes left, computed without overflow.
  const BITMAPINFOHEADER& h = pBmpInfo->bmiHeader;
  if (bValid) bValid = h.biWidth > 0 && h.biHeight > 0 && h.biBitCount > 0;
  if (bValid) {
    const ULONGLONG nRow = MvDibRowBytes(h.biWidth, h.biBitCount);
    // The product needs 64 bits: 100000 by 100000 pixels of 32 bits take 40,000,000,000 bytes,
    // which would wrap to a small number in a DWORD. The subtraction below cannot wrap, since
    // dwOffBits was checked against nBuffLen.
    const ULONGLONG nData = nRow * (ULONGLONG)h.biHeight;
    bValid = nData <= 0x7FFFFFFFull && nData <= (ULONGLONG)(nBuffLen - dwOffBits);
  }
  if (bValid) bValid = MvGetBitmapDataLen(h.biWidth, h.biHeight, h.biBitCount) <= nBuffLen - dwOffBits;
  if (!bValid) {
    // The info may already have been copied, so it is cleared to keep rejected sizes from the
    // caller.
    memset(pBmpInfo, 0, sizeof(BITMAPINFO));
    *ppBmpBits = NULL;
    return FALSE;
  }
  *ppBmpBits = lpBuffer + dwOffBits;
  return TRUE;
}

BOOL GetAlphaPathFromBmpPath(WCHAR* pBitmapToAlphaPath) {
  if (!MV_CHECK(NULL != pBitmapToAlphaPath)) return FALSE;
  const size_t nLen = wcslen(pBitmapToAlphaPath);
  // The length test comes first, so that nLen - 4 stays inside the string; a bare ".bmp" is
  // refused. Case is ignored, and a refused path is left unchanged.
  if (nLen <= 4 || _wcsicmp(pBitmapToAlphaPath + nLen - 4, TEXT(".bmp")) != 0) return FALSE;
  // The longer name must still fit a path buffer of MAX_PATH code units.
  if (nLen + 2 >= MAX_PATH) return FALSE;
  // The new ending is two characters longer, so the caller's buffer must have room: "bg.bmp"
  // becomes "bg.alpha".
  wcscpy(pBitmapToAlphaPath + nLen - 4, TEXT(".alpha"));
  return TRUE;
}

LPBYTE Read565Alpha(int nWidth, int nHeight, const WCHAR* pAlphaPath) {
  if (!MV_CHECK(nWidth > 0)) return NULL;
  if (!MV_CHECK(nHeight > 0)) return NULL;
  if (!MV_CHECK(NULL != pAlphaPath)) return NULL;
  HANDLE hFile = CreateFileW(pAlphaPath, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
  if (hFile == INVALID_HANDLE_VALUE) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("Read565Alpha, CreateFile (%s) fail, GetLastError is %d"), pAlphaPath,
                (int)GetLastError());
    return NULL;
  }
  // Rows are rounded up to even, so 3 by 2 pixels need 8 bytes. A longer file is accepted and its
  // tail ignored; a shorter one fails below.
  const DWORD dwRequire = GetAlphaDataLen(nWidth, nHeight);
  LPBYTE pAlpha = new (std::nothrow) BYTE[dwRequire];
  if (pAlpha == NULL) {
    CloseHandle(hFile);
    return NULL;
  }
  DWORD dwRead = 0;
  const BOOL bRead = ReadFile(hFile, pAlpha, dwRequire, &dwRead, NULL);
  // Taken before CloseHandle, which may change the thread's last error.
  const DWORD dwError = GetLastError();
  CloseHandle(hFile);
  if (!bRead || dwRead != dwRequire) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("Read565Alpha, ReadFile (%s) fail, require: %u, readed: %u, GetLastError is %d"),
                pAlphaPath, dwRequire, dwRead, (int)dwError);
    delete[] pAlpha;
    return NULL;
  }
  return pAlpha;
}
