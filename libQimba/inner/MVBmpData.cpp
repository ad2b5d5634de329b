/*
 * Creates, sizes and copies the pixel blocks that CMvBmp shares. A block owns a DIB section of 16
 * or 32 bits and, for 16 bits, an optional separate alpha plane. The two public copies check their
 * arguments and go on to CopyBmpData, which builds a section of the source's size, copies pixels
 * and alpha, and empties the target again if a step fails. The size functions must agree with the
 * memory layout, as their results serve as copy lengths.
 */
#include <new>

#include "inner/MVBmpData.h"

#include "inner/MVDebug.h"
#include "inner/MVDibStride.h"
#include "inner/MVGVar.h"
#include "inner/MVLog.h"

// The count of -1 makes the empty block look locked. Handles without pixels share it, so it must
// stay as it is set here.
CInitMvBitmapData::CInitMvBitmapData() {
  memset(static_cast<MvBmpData*>(this), 0, sizeof(MvBmpData));
  nRefs = -1;
}

namespace qimba {
MvBmpData* GetBmpDataNil() { return MvGetGVar()->GetInitMvBitmapData(); }
}  // namespace qimba

DWORD MvGetBitmapDataLen(int nWidth, int nHeight, int nBitCount) {
  if (!MV_CHECK(nWidth > 0)) return 0;
  if (!MV_CHECK(nHeight > 0)) return 0;
  if (!MV_CHECK(nBitCount > 0)) return 0;
  return (DWORD)MvDibRowBytes(nWidth, nBitCount) * (DWORD)nHeight;
}

DWORD GetDibDataLen(int nWidth, int nHeight, int nBitsPixel) {
  MV_ASSERT(nWidth > 0 && nHeight > 0 && nBitsPixel > 0);
  if (nWidth <= 0 || nHeight <= 0 || nBitsPixel <= 0) return 0;
  // The row size has to include the padding that brings DIB rows to a multiple of 4 bytes: 3
  // pixels of 16 bits fill 6 bytes but occupy 8.
  return (DWORD)MvDibRowBytes(nWidth, nBitsPixel) * (DWORD)nHeight;
}

DWORD GetAlphaDataLen(int nWidth, int nHeight) {
  MV_ASSERT(nWidth > 0 && nHeight > 0);
  if (nWidth <= 0 || nHeight <= 0) return 0;
  // One byte per pixel, with rows rounded up to an even length: width 5 gives 6, so 5 by 3 takes
  // 18 bytes, while width 4 stays 4.
  return (((DWORD)nWidth + 1) & ~1u) * (DWORD)nHeight;
}

namespace {

// Header, then three masks and a zero word (56 bytes in all for 16 bits).
struct MvDibHeader565 {
  BITMAPINFOHEADER bmiHeader;
  DWORD dwMasks[4];
};

// The section owns its pixel memory, so *ppBits is valid until the bitmap is deleted and needs no
// delete of its own.
HBITMAP CreateEmptyDIB(const BITMAPINFO* pInfo, LPBYTE* ppBits) {
  void* pBits = NULL;
  HBITMAP hBitmap = CreateDIBSection(NULL, pInfo, DIB_RGB_COLORS, &pBits, NULL, 0);
  if (ppBits != NULL) *ppBits = hBitmap != NULL ? static_cast<LPBYTE>(pBits) : NULL;
  return hBitmap;
}

}  // namespace

HBITMAP CreateEmptyDIB565(int nWidth, int nHeight, LPBYTE* ppBits) {
  if (ppBits != NULL) *ppBits = NULL;
  if (!MV_CHECK(nWidth > 0)) return NULL;
  if (!MV_CHECK(nHeight > 0)) return NULL;
  static_assert(sizeof(MvDibHeader565) == 56, "16-bit section header");
  MvDibHeader565* pHeader = new MvDibHeader565;
  memset(pHeader, 0, sizeof(*pHeader));
  pHeader->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  pHeader->bmiHeader.biWidth = nWidth;
  pHeader->bmiHeader.biHeight = nHeight;
  pHeader->bmiHeader.biPlanes = 1;
  pHeader->bmiHeader.biBitCount = 16;
  // BI_BITFIELDS makes GDI read the three masks behind the header; with BI_RGB, 16-bit pixels
  // would have 5 bits of green, not 6.
  pHeader->bmiHeader.biCompression = BI_BITFIELDS;
  pHeader->dwMasks[0] = 0x0000F800;
  pHeader->dwMasks[1] = 0x000007E0;
  pHeader->dwMasks[2] = 0x0000001F;
  HBITMAP hBitmap = CreateEmptyDIB(reinterpret_cast<const BITMAPINFO*>(pHeader), ppBits);
  delete pHeader;
  return hBitmap;
}

HBITMAP CreateEmptyDIB32(int nWidth, int nHeight, LPBYTE* ppBits) {
  if (ppBits != NULL) *ppBits = NULL;
  if (!MV_CHECK(nWidth > 0)) return NULL;
  if (!MV_CHECK(nHeight > 0)) return NULL;
  BITMAPINFO* pInfo = new BITMAPINFO;
  memset(pInfo, 0, sizeof(*pInfo));
  pInfo->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  pInfo->bmiHeader.biWidth = nWidth;
  pInfo->bmiHeader.biHeight = nHeight;
  pInfo->bmiHeader.biPlanes = 1;
  pInfo->bmiHeader.biBitCount = 32;
  pInfo->bmiHeader.biCompression = BI_RGB;
  HBITMAP hBitmap = CreateEmptyDIB(pInfo, ppBits);
  delete pInfo;
  return hBitmap;
}

namespace {

// Leaves nRefs alone, since the block still belongs to its handle and can be filled again.
void ClearSection(MvBmpData* pDstData) {
  if (pDstData->hBitmap != NULL) DeleteObject(pDstData->hBitmap);
  delete[] pDstData->pAlphaBits;
  pDstData->hBitmap = NULL;
  pDstData->pBmpBits = NULL;
  pDstData->pAlphaBits = NULL;
  memset(&pDstData->bmInfo, 0, sizeof(pDstData->bmInfo));
}

// The steps both copies share; nBitsPixel selects the format and the names.
BOOL CopyBmpData(const char* pName, int nBitsPixel, MvBmpData* pDstData, const MvBmpData* pSrcData) {
  MV_ASSERT(NULL == pDstData->hBitmap);
  MV_ASSERT(NULL == pDstData->pAlphaBits);
  // The empty block is never written.
  MV_ASSERT(pDstData != qimba::GetBmpDataNil());
  // Filling a block that already owns a section or an alpha plane would leak them, and the empty
  // block is shared.
  if (pDstData->hBitmap != NULL || pDstData->pAlphaBits != NULL || pDstData == qimba::GetBmpDataNil())
    return FALSE;

  const int nSrcBits = pSrcData->bmInfo.bmBitsPixel;
  if (nSrcBits != nBitsPixel) {
    MvWriteLogA(MV_LOG_ERROR, nBitsPixel == 16 ? "%s, src bmp is %d, not 16 bitmap" : "%s, src bmp is %d, not 32 bitmap",
                pName, nSrcBits);
    return FALSE;
  }
  const int nWidth = pSrcData->bmInfo.bmWidth, nHeight = pSrcData->bmInfo.bmHeight;
  pDstData->hBitmap = nBitsPixel == 16 ? CreateEmptyDIB565(nWidth, nHeight, &pDstData->pBmpBits)
                                       : CreateEmptyDIB32(nWidth, nHeight, &pDstData->pBmpBits);
  if (pDstData->hBitmap == NULL) {
    MvWriteLogA(MV_LOG_ERROR, nBitsPixel == 16 ? "%s, call CreateEmptyDIB565 fail" : "%s, call CreateEmptyDIB32 fail",
                pName);
    ClearSection(pDstData);
    return FALSE;
  }
  // One copy does for the whole picture because source and target have the same size, depth and
  // row padding.
  memcpy(pDstData->pBmpBits, pSrcData->pBmpBits, GetDibDataLen(nWidth, nHeight, nBitsPixel));
  // bmInfo is read from the new section and not copied from the source, because its bmBits member
  // points at the section's own pixels.
  if (GetObjectW(pDstData->hBitmap, sizeof(BITMAP), &pDstData->bmInfo) == 0) {
    MvWriteLogA(MV_LOG_ERROR, "%s, call ::GetObject fail, GetLastError is %d", pName, (int)GetLastError());
    ClearSection(pDstData);
    return FALSE;
  }
  if (nBitsPixel == 16 && pSrcData->pAlphaBits != NULL) {
    const DWORD dwAlphaSize = GetAlphaDataLen(nWidth, nHeight);
    // nothrow turns a lack of memory into a null, so the section made above can be released.
    pDstData->pAlphaBits = new (std::nothrow) BYTE[dwAlphaSize];
    if (pDstData->pAlphaBits == NULL) {
      MvWriteLogA(MV_LOG_ERROR, "%s, new faile, dwAlphaSize = %u", pName, dwAlphaSize);
      ClearSection(pDstData);
      return FALSE;
    }
    memcpy(pDstData->pAlphaBits, pSrcData->pAlphaBits, dwAlphaSize);
  }
  return TRUE;
}

}  // namespace

BOOL CopyBmpData565(MvBmpData* pDstData, const MvBmpData* pSrcData) {
  if (!MV_CHECK(NULL != pDstData)) return FALSE;
  if (!MV_CHECK(NULL != pSrcData)) return FALSE;
  // CMvBmp::Copy treats a source without pixels as done before it gets here; a direct call with
  // one fails.
  if (!MV_CHECK(NULL != pSrcData->hBitmap)) return FALSE;
  return CopyBmpData("CopyBmpData565", 16, pDstData, pSrcData);
}

BOOL CopyBmpData32(MvBmpData* pDstData, const MvBmpData* pSrcData) {
  if (!MV_CHECK(NULL != pDstData)) return FALSE;
  if (!MV_CHECK(NULL != pSrcData)) return FALSE;
  if (!MV_CHECK(NULL != pSrcData->hBitmap)) return FALSE;
  return CopyBmpData("CopyBmpData32", 32, pDstData, pSrcData);
}
