/*
 * Holds a 16-bit picture and, beside it, an optional array of alpha values, since the pixels have
 * no room for them. Both live in a data block behind m_pMvBmp that copies may share, while each
 * object has its own flag saying whether the alpha is in use. CreateDIB565 is where pixels and
 * alpha are copied in together; the file loader and the copy constructor both end there. On disk
 * the two parts are separate files, and the alpha file can be read only with the picture's size at
 * hand. Changing a shared block takes a PrepareWrite first, and handing out raw pointers takes
 * LockData.
 */
#include "Qimba565Bitmap.h"

#include "inner/MVBmpFile.h"
#include "inner/MVBmpReadFile.h"
#include "inner/MVDebug.h"
#include "inner/MVLog.h"

namespace {
const char* const kName = "CQimba565Bitmap";
}

CQimba565Bitmap::CQimba565Bitmap() {}

// Failure shows only in the log and in an object without a picture, so the caller has to ask
// IsLoaded afterwards.
CQimba565Bitmap::CQimba565Bitmap(HBITMAP hBitmap) {
  // The check names the constructor the way its messages do.
  if (hBitmap == NULL) {
    MvWriteLogA(MV_LOG_ERROR, "%s,check(%s)fail", "CQimba565Bitmap(hBitmap)", "NULL != hBitmap");
    MvAssertFailed(__FILE__, __LINE__, "NULL != hBitmap");
    return;
  }
  m_pMvBmp->NewData(TRUE);
  const BOOL bCopied = m_pMvBmp->CopyHBitmap(16, hBitmap);
  MV_ASSERT(bCopied);
  if (!bCopied) {
    MvWriteLogA(MV_LOG_ERROR, "%s(hBitmap), call CopyHBitmap failed", kName);
    m_pMvBmp->Release();
  }
}

// Shares the source's block where it can. Otherwise a loaded source is copied, its alpha array
// included, and an unloaded one gives an empty bitmap.
CQimba565Bitmap::CQimba565Bitmap(const CQimba565Bitmap& bmpSrc) : CQimbaGenericBitmap() {
  if (ShareOnConstruct(bmpSrc) || !bmpSrc.IsLoaded()) return;
  const MvBmpData* pSrc = bmpSrc.GetData();
  MV_ASSERT(NULL != pSrc->hBitmap);
  MV_ASSERT(NULL != pSrc->pBmpBits);
  if (!CreateDIB565(pSrc->bmInfo.bmWidth, pSrc->bmInfo.bmHeight, pSrc->pBmpBits, pSrc->pAlphaBits)) {
    MvWriteLogA(MV_LOG_ERROR, "%s(bmpSrc), Call CreateDIB565 failed", kName);
    return;
  }
  // CreateDIB565 started from Empty(): the attributes travel with the copy.
  CopyAttributes(bmpSrc);
}

CQimba565Bitmap& CQimba565Bitmap::operator=(const CQimba565Bitmap& bmpSrc) {
  AssignFrom(bmpSrc);
  return *this;
}

CQimba565Bitmap::~CQimba565Bitmap() {}

BOOL CQimba565Bitmap::CreateDIB(int nWidth, int nHeight) { return CreateDIB565(nWidth, nHeight, NULL, NULL); }

// Copies both inputs, so the caller keeps its buffers. Neither may belong to this object alone,
// because Empty runs before they are read. pAlphaBits must hold at least GetAlphaDataLen bytes;
// LoadFromFile checks that before it calls.
BOOL CQimba565Bitmap::CreateDIB565(int nWidth, int nHeight, const void* pBits, const BYTE* pAlphaBits) {
  Empty();
  if (!MV_CHECK(nWidth > 0)) return FALSE;
  if (!MV_CHECK(nHeight > 0)) return FALSE;
  LPBYTE pSectionBits = NULL;
  HBITMAP hBitmap = CreateEmptyDIB565(nWidth, nHeight, &pSectionBits);
  if (hBitmap == NULL) {
    MvWriteLogA(MV_LOG_ERROR, "%s::CreateDIB565, call CreateDibSection fail, GetLastError = %d", kName,
                (int)GetLastError());
    return FALSE;
  }
  BITMAP bm;
  if (GetObjectW(hBitmap, sizeof(BITMAP), &bm) == 0) {
    MvWriteLogA(MV_LOG_ERROR, "%s::CreateDIB565, call GetObject fail ,GetLastError = %d", kName,
                (int)GetLastError());
    DeleteObject(hBitmap);
    return FALSE;
  }
  // pBits must have the section's row padding: rows are filled up to four bytes, so 3 pixels take
  // 6 bytes but occupy 8.
  if (pBits != NULL) memcpy(pSectionBits, pBits, GetDibDataLen(nWidth, nHeight, 16));
  LPBYTE pAlphaCopy = NULL;
  if (pAlphaBits != NULL) {
    const DWORD dwAlphaSize = GetAlphaDataLen(nWidth, nHeight);
    // Allocated before the data block is touched, so that running out of memory is undone by
    // deleting the section and leaves the object empty.
    pAlphaCopy = new (std::nothrow) BYTE[dwAlphaSize];
    if (pAlphaCopy == NULL) {
      MvWriteLogA(MV_LOG_ERROR, "%s::CreateDIB565, new fail, dwAlphaSize = %u", kName, dwAlphaSize);
      DeleteObject(hBitmap);
      return FALSE;
    }
    memcpy(pAlphaCopy, pAlphaBits, dwAlphaSize);
  }
  // The section and the alpha copy pass to the data block here; no step after this can fail.
  m_pMvBmp->NewData(TRUE);
  MvBmpData* pData = GetData();
  pData->hBitmap = hBitmap;
  pData->pBmpBits = pSectionBits;
  pData->bmInfo = bm;
  // Without an array the flag stays as Empty left it.
  if (pAlphaCopy != NULL) {
    pData->pAlphaBits = pAlphaCopy;
    m_bPerPixelAlpha = TRUE;
  }
  return TRUE;
}

// Saves the colours alone; SaveFileAndAlpha is the way to keep the alpha too.
BOOL CQimba565Bitmap::SaveFile(const WCHAR* pFilePath) {
  if (!MV_CHECK(NULL != pFilePath)) return FALSE;
  if (!IsLoaded()) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("%s::SaveFile \"%s\", IsLoaded() return FALSE"), TEXT("CQimba565Bitmap"), pFilePath);
    return FALSE;
  }
  return Save565BmpFile(pFilePath, GetData()->pBmpBits, GetWidth(), GetHeight());
}

// Writes the picture first and then, if per-pixel alpha is on, the alpha array as bare bytes
// without a header. A failure in the second step leaves the picture file on disk.
BOOL CQimba565Bitmap::SaveFileAndAlpha(const WCHAR* pFilePath, const WCHAR* pAlphaPath) {
  if (!MV_CHECK(NULL != pFilePath)) return FALSE;
  if (!IsLoaded()) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("%s::SaveFileAndAlpha(%s,...), IsLoaded() return FALSE"), TEXT("CQimba565Bitmap"),
                pFilePath);
    return FALSE;
  }
  if (!SaveFile(pFilePath)) return FALSE;
  // With alpha off the job is done here, so pAlphaPath may be null in that case and no alpha file
  // is created.
  if (!HasPerPixelAlpha()) return TRUE;
  if (!MV_CHECK(NULL != pAlphaPath)) return FALSE;
  if (!MV_CHECK(NULL != GetData()->pAlphaBits)) return FALSE;
  // CREATE_ALWAYS empties an existing file at once, so its old content is lost even if the write
  // then fails.
  HANDLE hFile = CreateFileW(pAlphaPath, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  if (hFile == INVALID_HANDLE_VALUE) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("%s::SaveFileAndAlpha, CreateFile \"%s\" failed, GetLastError = %d"),
                TEXT("CQimba565Bitmap"), pAlphaPath, (int)GetLastError());
    return FALSE;
  }
  const DWORD dwAlphaSize = GetAlphaDataLen(GetWidth(), GetHeight());
  DWORD dwWritten = 0;
  // WriteFile can succeed with fewer bytes than asked for, so the count is compared as well.
  BOOL bResult = WriteFile(hFile, GetData()->pAlphaBits, dwAlphaSize, &dwWritten, NULL) && dwWritten == dwAlphaSize;
  if (!bResult)
    MvWriteLogW(MV_LOG_ERROR, TEXT("%s::SaveFileAndAlpha, WriteFile \"%s\" failed, GetLastError = %d"),
                TEXT("CQimba565Bitmap"), pAlphaPath, (int)GetLastError());
  // Closed after the log line, because CloseHandle could change the error code that is reported
  // there.
  CloseHandle(hFile);
  return bResult;
}

// Empty comes first, so a null or uncopied handle leaves no picture, not the old one.
BOOL CQimba565Bitmap::LoadFromHBitmap(HBITMAP hBitmap) {
  Empty();
  if (!MV_CHECK(NULL != hBitmap)) return FALSE;
  m_pMvBmp->NewData(TRUE);
  if (m_pMvBmp->CopyHBitmap(16, hBitmap)) return TRUE;
  m_pMvBmp->Release();
  return FALSE;
}

// Loads the picture and, if pAlphaPath is given, its alpha. Success means both were loaded; any
// failure leaves the object empty, since Empty has already run.
BOOL CQimba565Bitmap::LoadFromFile(const WCHAR* pFilePath, const WCHAR* pAlphaPath) {
  Empty();
  if (!MV_CHECK(NULL != pFilePath)) return FALSE;
  DWORD dwSize = 0;
  LPBYTE pFile = MvReadBitmapFile(pFilePath, &dwSize);
  if (pFile == NULL) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("%s::LoadFromFile, QimbaReadFile %s failed"), TEXT("CQimba565Bitmap"), pFilePath);
    return FALSE;
  }
  BITMAPINFO bmi;
  LPBYTE pBits = NULL;
  BOOL bResult = FALSE;
  LPBYTE pAlphaFile = NULL;
  // The length test guards the parser, and bmi and pBits may be used only after the parser has
  // succeeded.
  if (dwSize <= MIN_BITMAP_BUF_LEN || !GetBitmapInfoFromBuffer(pFile, dwSize, &bmi, &pBits)) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("%s::LoadFromFile, %s is not a valid bitmap"), TEXT("CQimba565Bitmap"), pFilePath);
  } else if (bmi.bmiHeader.biBitCount != 16) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("%s::LoadFromFile, %s is not a 16 bitmap"), TEXT("CQimba565Bitmap"), pFilePath);
  } else {
    const int nWidth = bmi.bmiHeader.biWidth, nHeight = bmi.bmiHeader.biHeight;
    // Alpha that was asked for but is missing or too short fails the whole load; the picture is
    // not kept without it.
    BOOL bAlphaOk = TRUE;
    if (pAlphaPath != NULL) {
      DWORD dwAlphaSize = 0;
      pAlphaFile = MvReadBitmapFile(pAlphaPath, &dwAlphaSize);
      if (pAlphaFile == NULL) {
        MvWriteLogW(MV_LOG_ERROR, TEXT("%s::LoadFromFile, QimbaReadFile %s failed"), TEXT("CQimba565Bitmap"),
                    pAlphaPath);
        bAlphaOk = FALSE;
      } else if (dwAlphaSize < GetAlphaDataLen(nWidth, nHeight)) {
        MvWriteLogW(MV_LOG_ERROR, TEXT("%s::LoadFromFile, the length of \"%s\"is not enough"), TEXT("CQimba565Bitmap"),
                    pAlphaPath);
        bAlphaOk = FALSE;
      }
    }
    if (bAlphaOk) {
      // pAlphaFile is still null if no alpha path was given, which makes a bitmap without alpha. A
      // longer alpha file is accepted, and just the bytes the size calls for are copied.
      bResult = CreateDIB565(nWidth, nHeight, pBits, pAlphaFile);
      if (!bResult)
        MvWriteLogW(MV_LOG_ERROR, TEXT("%s::LoadFromFile %s, CreateDIB565(nWidth=%d, nHeight=%d,...) failed"),
                    TEXT("CQimba565Bitmap"), pFilePath, nWidth, nHeight);
    }
  }
  // Both buffers were copied from by now, and delete[] accepts the null left when no alpha file
  // was read.
  delete[] pAlphaFile;
  delete[] pFile;
  return bResult;
}

BOOL CQimba565Bitmap::MakeACopy(CQimbaGenericBitmap** ppCopyBmp) {
  if (!MV_CHECK(NULL != ppCopyBmp)) return FALSE;
  // The copy shares the pixels unless they are locked.
  return StoreCopy(new (std::nothrow) CQimba565Bitmap(*this), ppCopyBmp, kName, (unsigned)sizeof(CQimba565Bitmap));
}

// Turning alpha on creates the array if there is none. Turning it off keeps the array, so turning
// it on again brings the earlier values back.
BOOL CQimba565Bitmap::SetPerPixelAlpha(BOOL bPerPixelAlpha) {
  if (!IsLoaded()) {
    MvWriteLogA(MV_LOG_ERROR, "%s::SetPerPixelAlpha, IsLoaded() return FALSE", kName);
    return FALSE;
  }
  if (bPerPixelAlpha && GetData()->pAlphaBits == NULL) {
    // The block may be shared, and the new array must not appear in the other copies. GetData is
    // called again below because this step can change which block is in use.
    m_pMvBmp->PrepareWrite();
    const DWORD dwAlphaSize = GetAlphaDataLen(GetWidth(), GetHeight());
    LPBYTE pAlpha = new (std::nothrow) BYTE[dwAlphaSize];
    if (pAlpha == NULL) {
      MvWriteLogA(MV_LOG_ERROR, "%s::SetPerPixelAlpha, new fail, dwAlphaSize=%u", kName, dwAlphaSize);
      return FALSE;
    }
    // All 0: fully transparent until the caller fills it.
    memset(pAlpha, 0, dwAlphaSize);
    GetData()->pAlphaBits = pAlpha;
  }
  m_bPerPixelAlpha = bPerPixelAlpha;
  return TRUE;
}

// Both out pointers are optional, and *ppAlphaBits becomes null if there is no array. An unloaded
// bitmap returns NULL and writes to neither.
HBITMAP CQimba565Bitmap::GetBmpData(LPBYTE* ppBits, LPBYTE* ppAlphaBits) {
  if (!IsLoaded()) {
    MvWriteLogA(MV_LOG_ERROR, "%s::GetBmpData, IsLoaded() return FALSE", kName);
    return NULL;
  }
  // The caller can write through these pointers at any time, so the block is locked first, which
  // stops later copies from sharing it. The lock outlasts this call.
  m_pMvBmp->LockData();
  if (ppBits != NULL) *ppBits = GetData()->pBmpBits;
  if (ppAlphaBits != NULL) *ppAlphaBits = GetData()->pAlphaBits;
  return GetData()->hBitmap;
}

BOOL CQimba565Bitmap::AlphaBlend(int x, int y, int cx, int cy, CQimbaGenericBitmap* pSrcBmp, int xSrc, int ySrc,
                                 BLENDFUNCTION blendFunction) {
  // Must succeed before pSrcBmp is used in the next two checks, which demand a source of the same
  // depth and class.
  if (!CQimbaGenericBitmap::AlphaBlend(x, y, cx, cy, pSrcBmp, xSrc, ySrc, blendFunction)) return FALSE;
  if (!MV_CHECK(16 == pSrcBmp->GetBitsPixel())) return FALSE;
  if (!MV_CHECK(pSrcBmp->IsKindOf(QIMBA_CLASS_NAME(CQimba565Bitmap)))) return FALSE;
  return BlendFrom(x, y, cx, cy, pSrcBmp, xSrc, ySrc, blendFunction);
}

BOOL CQimba565Bitmap::MixColor(int x, int y, int cx, int cy, COLORREF crColor, int nAlpha) {
  if (!IsLoaded()) {
    MvWriteLogA(MV_LOG_ERROR, "%s::MixColor, IsLoaded() return FALSE", kName);
    return FALSE;
  }
  // The range is 0 to 255 as in the 32-bit class, not the 0 to 63 of the alpha array.
  if (!MV_CHECK(((nAlpha >= 0) && (nAlpha <= 255)))) return FALSE;
  return MixColorBlock(x, y, cx, cy, crColor, nAlpha);
}

BOOL CQimba565Bitmap::Rotate(int eAngle, CQimbaGenericBitmap** ppRotatedBmp) {
  if (!IsLoaded()) {
    MvWriteLogA(MV_LOG_ERROR, "%s::Rotate, IsLoaded() return FALSE", kName);
    return FALSE;
  }
  if (!MV_CHECK(NULL != ppRotatedBmp)) return FALSE;
  // A refused angle returns before the target bitmap is allocated, so there is nothing to free.
  if (!CheckRotate(eAngle, ppRotatedBmp, kName)) return FALSE;
  return RotateInto(eAngle, new (std::nothrow) CQimba565Bitmap, ppRotatedBmp, kName, (unsigned)sizeof(CQimba565Bitmap));
}
