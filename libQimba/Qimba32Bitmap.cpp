/*
 * Holds a 32-bit picture whose alpha lies in the pixels themselves, and loads, saves, copies,
 * blends and rotates it. The handle, the pixel pointer and the measurements sit in a data block
 * behind m_pMvBmp that several bitmap objects may share, while the per-pixel alpha flag belongs to
 * each object. New pixels enter through CreateDIB32 or, from a foreign handle, through
 * CopyHBitmap, and the loaders empty the object first. Code that writes pixels has to call
 * PrepareWrite before it fetches the block.
 */
#include "Qimba32Bitmap.h"

#include "inner/MVBmpFile.h"
#include "inner/MVBmpOps.h"
#include "inner/MVBmpReadFile.h"
#include "inner/MVDebug.h"
#include "inner/MVLog.h"

namespace {
const char* const kName = "CQimba32Bitmap";
}

CQimba32Bitmap::CQimba32Bitmap() {}

// A constructor cannot return failure: a null handle or a failed copy is logged and leaves the
// object without a picture, so the caller has to ask IsLoaded.
CQimba32Bitmap::CQimba32Bitmap(HBITMAP hBitmap) {
  // The check names the constructor the way its messages do.
  if (hBitmap == NULL) {
    MvWriteLogA(MV_LOG_ERROR, "%s,check(%s)fail", "CQimba32Bitmap(hBitmap)", "NULL != hBitmap");
    MvAssertFailed(__FILE__, __LINE__, "NULL != hBitmap");
    return;
  }
  m_pMvBmp->NewData(TRUE);
  const BOOL bCopied = m_pMvBmp->CopyHBitmap(32, hBitmap);
  MV_ASSERT(bCopied);
  if (!bCopied) {
    MvWriteLogA(MV_LOG_ERROR, "%s(hBitmap), call CopyHBitmap failed", kName);
    m_pMvBmp->Release();
  }
}

// Tries to share the source's data block first. An unloaded source gives an empty bitmap, and just
// a loaded source that cannot be shared is copied pixel by pixel.
CQimba32Bitmap::CQimba32Bitmap(const CQimba32Bitmap& bmpSrc) : CQimbaGenericBitmap() {
  if (ShareOnConstruct(bmpSrc) || !bmpSrc.IsLoaded()) return;
  const MvBmpData* pSrc = bmpSrc.GetData();
  MV_ASSERT(NULL != pSrc->hBitmap);
  MV_ASSERT(NULL != pSrc->pBmpBits);
  if (!CreateDIB32(pSrc->bmInfo.bmWidth, pSrc->bmInfo.bmHeight, pSrc->pBmpBits, bmpSrc.HasPerPixelAlpha())) {
    MvWriteLogA(MV_LOG_ERROR, "%s(bmpSrc), Call CreateDIB32 failed", kName);
    return;
  }
  // CreateDIB32 started from Empty(): the attributes travel with the copy.
  CopyAttributes(bmpSrc);
}

CQimba32Bitmap& CQimba32Bitmap::operator=(const CQimba32Bitmap& bmpSrc) {
  AssignFrom(bmpSrc);
  return *this;
}

CQimba32Bitmap::~CQimba32Bitmap() {}

BOOL CQimba32Bitmap::CreateDIB(int nWidth, int nHeight) { return CreateDIB32(nWidth, nHeight, NULL, FALSE); }

// Empty runs before the checks, so a failed call also loses the old picture. For the same reason
// pBits must not point at pixels that this object alone keeps alive.
BOOL CQimba32Bitmap::CreateDIB32(int nWidth, int nHeight, const void* pBits, BOOL bPerPixelAlpha) {
  Empty();
  if (!MV_CHECK(nWidth > 0)) return FALSE;
  if (!MV_CHECK(nHeight > 0)) return FALSE;
  LPBYTE pSectionBits = NULL;
  HBITMAP hBitmap = CreateEmptyDIB32(nWidth, nHeight, &pSectionBits);
  if (hBitmap == NULL) {
    MvWriteLogA(MV_LOG_ERROR, "%s::CreateDIB32, call CreateDibSection fail, GetLastError = %d", kName,
                (int)GetLastError());
    return FALSE;
  }
  BITMAP bm;
  // The measurements are fetched while the handle is still a local, so a failure here has just
  // that handle to delete.
  if (GetObjectW(hBitmap, sizeof(BITMAP), &bm) == 0) {
    MvWriteLogA(MV_LOG_ERROR, "%s::CreateDIB32, call GetObject fail ,GetLastError = %d", kName,
                (int)GetLastError());
    DeleteObject(hBitmap);
    return FALSE;
  }
  // pBits must hold the full length for this size, as nothing here can measure it. Rows of 32-bit
  // pixels need no padding: 10 by 4 pixels are 160 bytes.
  if (pBits != NULL) memcpy(pSectionBits, pBits, GetDibDataLen(nWidth, nHeight, 32));
  // From here on the data block holds the section, and the local handle must no longer be deleted.
  m_pMvBmp->NewData(TRUE);
  MvBmpData* pData = GetData();
  pData->hBitmap = hBitmap;
  pData->pBmpBits = pSectionBits;
  pData->bmInfo = bm;
  m_bPerPixelAlpha = bPerPixelAlpha;
  return TRUE;
}

// Writes the pixels but not the alpha flag, which has to be given again to LoadFromFile.
BOOL CQimba32Bitmap::SaveFile(const WCHAR* pFilePath) {
  if (!MV_CHECK(NULL != pFilePath)) return FALSE;
  if (!IsLoaded()) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("%s::SaveFile \"%s\", IsLoaded() return FALSE"), TEXT("CQimba32Bitmap"), pFilePath);
    return FALSE;
  }
  return Save32BmpFile(pFilePath, GetData()->pBmpBits, GetWidth(), GetHeight());
}

// The old picture is gone even if hBitmap is null, because Empty comes first.
BOOL CQimba32Bitmap::LoadFromHBitmap(HBITMAP hBitmap) {
  Empty();
  if (!MV_CHECK(NULL != hBitmap)) return FALSE;
  m_pMvBmp->NewData(TRUE);
  if (m_pMvBmp->CopyHBitmap(32, hBitmap)) return TRUE;
  m_pMvBmp->Release();
  return FALSE;
}

// Returns FALSE with the object empty if the file cannot be read, is not a bitmap or does not have
// 32 bits per pixel; there is no conversion.
BOOL CQimba32Bitmap::LoadFromFile(const WCHAR* pFilePath, BOOL bPerPixelAlpha) {
  Empty();
  if (!MV_CHECK(NULL != pFilePath)) return FALSE;
  DWORD dwSize = 0;
  LPBYTE pFile = MvReadBitmapFile(pFilePath, &dwSize);
  if (pFile == NULL) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("%s::LoadFromFile, QimbaReadFile %s failed"), TEXT("CQimba32Bitmap"), pFilePath);
    return FALSE;
  }
  BITMAPINFO bmi;
  LPBYTE pBits = NULL;
  BOOL bResult = FALSE;
  // The length test comes first, so too short a buffer is never parsed; a file of exactly
  // MIN_BITMAP_BUF_LEN bytes is refused as well.
  if (dwSize <= MIN_BITMAP_BUF_LEN || !GetBitmapInfoFromBuffer(pFile, dwSize, &bmi, &pBits)) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("%s::LoadFromFile, %s is not a valid bitmap"), TEXT("CQimba32Bitmap"), pFilePath);
  } else if (bmi.bmiHeader.biBitCount != 32) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("%s::LoadFromFile, %s is not a 32 bitmap"), TEXT("CQimba32Bitmap"), pFilePath);
  } else {
    const int nWidth = bmi.bmiHeader.biWidth, nHeight = bmi.bmiHeader.biHeight;
    // A width or height of zero or less is refused inside CreateDIB32.
    bResult = CreateDIB32(nWidth, nHeight, pBits, bPerPixelAlpha);
    if (!bResult)
      MvWriteLogW(MV_LOG_ERROR, TEXT("%s::LoadFromFile %s, CreateDIB32(nWidth=%d, nHeight=%d,...) failed"),
                  TEXT("CQimba32Bitmap"), pFilePath, nWidth, nHeight);
  }
  // pBits was found in this buffer, so it may go only after CreateDIB32 has copied the pixels out.
  delete[] pFile;
  return bResult;
}

BOOL CQimba32Bitmap::MakeACopy(CQimbaGenericBitmap** ppCopyBmp) {
  if (!MV_CHECK(NULL != ppCopyBmp)) return FALSE;
  // The copy shares the pixels unless they are locked.
  return StoreCopy(new (std::nothrow) CQimba32Bitmap(*this), ppCopyBmp, kName, (unsigned)sizeof(CQimba32Bitmap));
}

// Changes the flag of this object and no pixels, so a shared block needs no PrepareWrite here.
BOOL CQimba32Bitmap::SetPerPixelAlpha(BOOL bPerPixelAlpha) {
  if (!IsLoaded()) {
    MvWriteLogA(MV_LOG_ERROR, "%s::SetPerPixelAlpha, IsLoaded() return FALSE", kName);
    return FALSE;
  }
  m_bPerPixelAlpha = bPerPixelAlpha;
  return TRUE;
}

// Meant for colours not yet multiplied: nothing records an earlier call, and a second one would
// multiply them again.
BOOL CQimba32Bitmap::PreMulAlpha() {
  if (!IsLoaded()) {
    MvWriteLogA(MV_LOG_ERROR, "%s::PreMulAlpha, IsLoaded() return FALSE", kName);
    return FALSE;
  }
  // Must come before GetData, since the block may be shared and the multiplication would otherwise
  // show in the other copies.
  m_pMvBmp->PrepareWrite();
  qimba::MvPreMulAlphaBlock(GetData());
  return SetPerPixelAlpha(TRUE);
}

BOOL CQimba32Bitmap::AlphaBlend(int x, int y, int cx, int cy, CQimbaGenericBitmap* pSrcBmp, int xSrc, int ySrc,
                                BLENDFUNCTION blendFunction) {
  // The base class check goes first because pSrcBmp is dereferenced right after it.
  if (!CQimbaGenericBitmap::AlphaBlend(x, y, cx, cy, pSrcBmp, xSrc, ySrc, blendFunction)) return FALSE;
  if (!MV_CHECK(32 == pSrcBmp->GetBitsPixel())) return FALSE;
  if (!MV_CHECK(pSrcBmp->IsKindOf(QIMBA_CLASS_NAME(CQimba32Bitmap)))) return FALSE;
  return BlendFrom(x, y, cx, cy, pSrcBmp, xSrc, ySrc, blendFunction);
}

BOOL CQimba32Bitmap::MixColor(int x, int y, int cx, int cy, COLORREF crColor, int nAlpha) {
  if (!IsLoaded()) {
    MvWriteLogA(MV_LOG_ERROR, "%s::MixColor, IsLoaded() return FALSE", kName);
    return FALSE;
  }
  // Both ends are allowed: 0 and 255 pass, -1 and 256 fail before any pixel is touched.
  if (!MV_CHECK(((nAlpha >= 0) && (nAlpha <= 255)))) return FALSE;
  return MixColorBlock(x, y, cx, cy, crColor, nAlpha);
}

BOOL CQimba32Bitmap::Rotate(int eAngle, CQimbaGenericBitmap** ppRotatedBmp) {
  if (!IsLoaded()) {
    MvWriteLogA(MV_LOG_ERROR, "%s::Rotate, IsLoaded() return FALSE", kName);
    return FALSE;
  }
  if (!MV_CHECK(NULL != ppRotatedBmp)) return FALSE;
  // Checked before the new bitmap is allocated, so a refused angle leaves nothing to free.
  // RotateInto also receives the result of a failed allocation, as null.
  if (!CheckRotate(eAngle, ppRotatedBmp, kName)) return FALSE;
  return RotateInto(eAngle, new (std::nothrow) CQimba32Bitmap, ppRotatedBmp, kName, (unsigned)sizeof(CQimba32Bitmap));
}
