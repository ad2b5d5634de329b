/*
 * Implements what the 16-bit and 32-bit bitmaps share: attributes, locking, copying, blits, fills
 * and pixel operations. The pixels live in a reference-counted block reached through m_pMvBmp, and
 * several bitmaps may hold the same block. Each operation that changes pixels therefore calls
 * PrepareWrite first and fetches the block's handle or data only afterwards. Transparent colour,
 * constant alpha and the per-pixel flag belong to the bitmap object, not to the block. A converted
 * copy in the other depth is cached and rebuilt when the pixels have changed.
 */
#include "QimbaGenericBitmap.h"

#include "inner/MVBmpDepth.h"
#include "inner/MVBmpOps.h"
#include "inner/MVConvenientDC.h"
#include "inner/MVDebug.h"
#include "inner/MVDibStride.h"
#include "inner/MVGeometry.h"
#include "inner/MVLog.h"
#include "inner/MVRect.h"

namespace {
const char* const kName = "CQimbaGenericBitmap";
}

// The copy in the other depth, with a bitmap that shares this one's pixel
// block: while it is held, any change of the pixels forks the block, so a
// different block means the copy is out of date.
struct CQimbaGenericBitmap::DepthCopy {
  CQimbaGenericBitmap* pShare = NULL;
  CQimbaGenericBitmap* pCopy = NULL;

  ~DepthCopy() { Drop(); }
  // Clears both pointers as well, so the record can be filled again and a later Drop by the
  // destructor does nothing.
  void Drop() {
    delete pShare;
    delete pCopy;
    pShare = NULL;
    pCopy = NULL;
  }
};

// A constant alpha of -1 means none is set. The depth copy is made only when GetDepthCopy first
// needs it.
CQimbaGenericBitmap::CQimbaGenericBitmap()
    : m_pMvBmp(new (std::nothrow) CMvBmp), m_crTrans(QIMBA_INVALID_TRANS_COLOR), m_bPerPixelAlpha(FALSE), m_nConstantAlpha(-1),
      m_pDepthCopy(NULL) {
  if (m_pMvBmp == NULL)
    MvWriteLogA(MV_LOG_ERROR, "%s(),new fail,sizeof(CMvBmp)=%u", kName, (unsigned)sizeof(CMvBmp));
}

CQimbaGenericBitmap::~CQimbaGenericBitmap() {
  delete m_pDepthCopy;
  delete m_pMvBmp;
}

// The cached depth copy is left in place. GetDepthCopy answers NULL while nothing is loaded and
// compares blocks again after the next load.
void CQimbaGenericBitmap::Empty() {
  m_crTrans = QIMBA_INVALID_TRANS_COLOR;
  m_bPerPixelAlpha = FALSE;
  m_nConstantAlpha = -1;
  m_pMvBmp->Release();
}

BOOL CQimbaGenericBitmap::IsLoaded() const { return GetData()->hBitmap != NULL; }

// The pointer is good only until the block is replaced, which PrepareWrite, Release or an
// assignment may do. Fetch it again after any of these.
MvBmpData* CQimbaGenericBitmap::GetData() const {
  MV_ASSERT(0 != m_pMvBmp);
  MV_ASSERT(0 != m_pMvBmp->m_pData);
  return m_pMvBmp->m_pData;
}

// When nothing is loaded, this getter and the size getters below only log the mistake and still
// answer from the current block. Callers that need to know must ask IsLoaded themselves.
const BITMAP* CQimbaGenericBitmap::GetBitMapInfo() const {
  if (!IsLoaded()) MvWriteLogA(MV_LOG_ERROR, "%s::GetBitMapInfo, IsLoaded() return FALSE", kName);
  return &GetData()->bmInfo;
}

int CQimbaGenericBitmap::GetWidth() const {
  if (!IsLoaded()) MvWriteLogA(MV_LOG_ERROR, "%s::GetWidth, IsLoaded() return FALSE", kName);
  return GetData()->bmInfo.bmWidth;
}

int CQimbaGenericBitmap::GetHeight() const {
  if (!IsLoaded()) MvWriteLogA(MV_LOG_ERROR, "%s::GetHeight, IsLoaded() return FALSE", kName);
  return GetData()->bmInfo.bmHeight;
}

int CQimbaGenericBitmap::GetBitsPixel() const {
  if (!IsLoaded()) MvWriteLogA(MV_LOG_ERROR, "%s::GetBitsPixel, IsLoaded() return FALSE", kName);
  return GetData()->bmInfo.bmBitsPixel;
}

// Computed from width and depth rather than read from the block's bmWidthBytes; GetTotalSize uses
// the same formula times the height.
int CQimbaGenericBitmap::GetRowLength() const {
  if (!IsLoaded()) MvWriteLogA(MV_LOG_ERROR, "%s::GetRowLength, IsLoaded() return FALSE", kName);
  const BITMAP& bm = GetData()->bmInfo;
  return (int)MvDibRowBytes(bm.bmWidth, bm.bmBitsPixel);
}

int CQimbaGenericBitmap::GetTotalSize() const {
  if (!IsLoaded()) MvWriteLogA(MV_LOG_ERROR, "%s::GetTotalSize, IsLoaded() return FALSE", kName);
  const BITMAP& bm = GetData()->bmInfo;
  return (int)MvDibRowBytes(bm.bmWidth, bm.bmBitsPixel) * bm.bmHeight;
}

BOOL CQimbaGenericBitmap::GetTransColor(COLORREF* pcrTrans) const {
  if (!IsLoaded()) {
    MvWriteLogA(MV_LOG_ERROR, "%s::GetTransColor, IsLoaded() return FALSE", kName);
    return FALSE;
  }
  // The value is written even when no colour is set. The caller then receives
  // QIMBA_INVALID_TRANS_COLOR together with FALSE. On an unloaded bitmap the output is not
  // touched.
  if (pcrTrans != NULL) *pcrTrans = m_crTrans;
  return m_crTrans != QIMBA_INVALID_TRANS_COLOR;
}

BOOL CQimbaGenericBitmap::GetConstantAlpha(int* pnAlpha) const {
  if (!IsLoaded()) {
    MvWriteLogA(MV_LOG_ERROR, "%s::GetConstantAlpha, IsLoaded() return FALSE", kName);
    return FALSE;
  }
  // Without a constant alpha the caller receives -1 and FALSE, so the number must not be used as
  // an alpha before the result is tested.
  if (pnAlpha != NULL) *pnAlpha = m_nConstantAlpha;
  return m_nConstantAlpha != -1;
}

BOOL CQimbaGenericBitmap::SetTransColor(BOOL bSet, COLORREF crTrans) {
  if (!IsLoaded()) {
    MvWriteLogA(MV_LOG_ERROR, "%s::SetTransColor, IsLoaded() return FALSE", kName);
    return FALSE;
  }
  if (bSet) {
    // The marker value itself cannot be set as a colour, since it would read back as no colour. To
    // clear the colour pass bSet as FALSE; crTrans is then ignored.
    if (!MV_CHECK(QIMBA_INVALID_TRANS_COLOR != crTrans)) return FALSE;
    m_crTrans = crTrans;
  } else {
    m_crTrans = QIMBA_INVALID_TRANS_COLOR;
  }
  return TRUE;
}

BOOL CQimbaGenericBitmap::SetConstantAlpha(BOOL bSet, int nAlpha) {
  if (!IsLoaded()) {
    MvWriteLogA(MV_LOG_ERROR, "%s::SetConstantAlpha, IsLoaded() return FALSE", kName);
    return FALSE;
  }
  if (bSet) {
    // The range is 1 to 255. An alpha of 0 is refused and the former value stays, so a fully
    // invisible bitmap cannot be expressed this way.
    if (!MV_CHECK(((nAlpha > 0) && (nAlpha <= 255)))) return FALSE;
    m_nConstantAlpha = nAlpha;
  } else {
    m_nConstantAlpha = -1;
  }
  return TRUE;
}

// Leaves the data locked on success: the caller must call UnLock when done with the handle and the
// bits. After a NULL result nothing was locked.
HBITMAP CQimbaGenericBitmap::GetHBitmap(LPBYTE* ppBits) {
  if (!IsLoaded()) {
    MvWriteLogA(MV_LOG_ERROR, "%s::GetHBitmap, IsLoaded() return FALSE", kName);
    return NULL;
  }
  m_pMvBmp->LockData();
  // Handle and bits are read after LockData, so that both belong to the block that is now locked.
  if (ppBits != NULL) *ppBits = GetData()->pBmpBits;
  return GetData()->hBitmap;
}

BOOL CQimbaGenericBitmap::Lock() {
  MV_ASSERT(IsLoaded());
  if (!IsLoaded()) {
    MvWriteLogA(MV_LOG_ERROR, "%s::Lock, IsLoaded() return FALSE", kName);
    return FALSE;
  }
  m_pMvBmp->LockData();
  return TRUE;
}

void CQimbaGenericBitmap::UnLock() {
  // A call without a lock does nothing, and the shared nil block is never unlocked.
  if (IsLock() && GetData() != qimba::GetBmpDataNil()) m_pMvBmp->UnlockData();
}

BOOL CQimbaGenericBitmap::IsLock() const { return m_pMvBmp->IsDataLocked(); }

// ---- depth copies ----------------------------------------------------------

CQimbaGenericBitmap* CQimbaGenericBitmap::GetDepthCopy(int nBitsPixel, BOOL* pbFirst) {
  // TRUE is reported only by the call that creates the cache record, even if the conversion then
  // fails. Later rebuilds of the copy report FALSE.
  if (NULL != pbFirst) *pbFirst = FALSE;
  // NULL does not always mean an error. A 16-bit bitmap asked for 16 also gets NULL, and the
  // caller then uses the bitmap itself; asked for 32 it gets the converted copy, and asked for 24
  // it gets NULL.
  if (!IsLoaded() || nBitsPixel == GetBitsPixel() || (16 != nBitsPixel && 32 != nBitsPixel)) return NULL;
  if (NULL == m_pDepthCopy) {
    m_pDepthCopy = new (std::nothrow) DepthCopy;
    if (NULL == m_pDepthCopy) return NULL;
    if (NULL != pbFirst) *pbFirst = TRUE;
  }
  DepthCopy* pDepthCopy = m_pDepthCopy;
  // Comparing block addresses is enough, because pShare keeps its block alive and the address
  // cannot be reused for other pixels. The alpha flag is compared separately, as it belongs to the
  // object and can change while the block stays the same.
  const BOOL bCurrent = NULL != pDepthCopy->pCopy && NULL != pDepthCopy->pShare &&
                        pDepthCopy->pShare->GetData() == GetData() &&
                        pDepthCopy->pCopy->GetBitsPixel() == nBitsPixel &&
                        pDepthCopy->pCopy->HasPerPixelAlpha() == HasPerPixelAlpha();
  if (!bCurrent) {
    pDepthCopy->Drop();
    pDepthCopy->pCopy = ConvertDepth(nBitsPixel);
    // The sharing bitmap is made together with the copy, and without it a later change of the
    // pixels could not be noticed. If either is missing, both are dropped and the next call starts
    // afresh.
    if (NULL == pDepthCopy->pCopy || !MakeACopy(&pDepthCopy->pShare)) {
      pDepthCopy->Drop();
      return NULL;
    }
  }
  // These two attributes do not affect the converted pixels, so they are refreshed on each call
  // instead of forcing a new conversion. The copy stays owned by this bitmap; callers must not
  // delete it or keep it past the next call.
  pDepthCopy->pCopy->m_crTrans = m_crTrans;
  pDepthCopy->pCopy->m_nConstantAlpha = m_nConstantAlpha;
  return pDepthCopy->pCopy;
}

// Expects a loaded bitmap and the depth it does not have, as GetDepthCopy has checked: a target of
// 32 reads the source as 565, and a target of 16 reads it as 32-bit. The caller owns the result.
CQimbaGenericBitmap* CQimbaGenericBitmap::ConvertDepth(int nBitsPixel) const {
  const MvBmpData* pData = GetData();
  const int nWidth = pData->bmInfo.bmWidth, nHeight = pData->bmInfo.bmHeight;
  // A 32-bit source carries alpha inside its pixels, while a 16-bit one needs the separate alpha
  // plane. With the flag set but no plane, the copy is made without alpha.
  const BOOL bAlpha = m_bPerPixelAlpha && (32 == GetBitsPixel() || NULL != pData->pAlphaBits);
  BYTE* pBits = new (std::nothrow) BYTE[MvGetBitmapDataLen(nWidth, nHeight, nBitsPixel)];
  BYTE* pAlpha = 16 == nBitsPixel && bAlpha ? new (std::nothrow) BYTE[GetAlphaDataLen(nWidth, nHeight)] : NULL;
  CQimbaGenericBitmap* pCopy = NULL;
  // A null pAlpha is a failure only when the target is 16-bit and the source has alpha. In the
  // other cases no alpha buffer was requested.
  if (NULL != pBits && (NULL != pAlpha || 32 == nBitsPixel || !bAlpha)) {
    if (32 == nBitsPixel) {
      MvConvert565To32(nWidth, nHeight, pData->pBmpBits, bAlpha ? pData->pAlphaBits : NULL, pBits);
      CQimba32Bitmap* p32 = new (std::nothrow) CQimba32Bitmap;
      if (NULL != p32 && !p32->CreateDIB32(nWidth, nHeight, pBits, bAlpha)) {
        // A bitmap whose DIB could not be created is deleted here, so the method returns either a
        // complete copy or NULL.
        delete p32;
        p32 = NULL;
      }
      pCopy = p32;
    } else {
      MvConvert32To565(nWidth, nHeight, pData->pBmpBits, pBits, pAlpha);
      CQimba565Bitmap* p565 = new (std::nothrow) CQimba565Bitmap;
      if (NULL != p565 && !p565->CreateDIB565(nWidth, nHeight, pBits, pAlpha)) {
        delete p565;
        p565 = NULL;
      }
      pCopy = p565;
    }
  }
  // The converted pixels pass through temporary buffers, which are freed on success and failure
  // alike.
  delete[] pBits;
  delete[] pAlpha;
  return pCopy;
}

// ---- copies ----------------------------------------------------------------

void CQimbaGenericBitmap::CopyAttributes(const CQimbaGenericBitmap& bmpSrc) {
  m_crTrans = bmpSrc.m_crTrans;
  m_bPerPixelAlpha = bmpSrc.m_bPerPixelAlpha;
  m_nConstantAlpha = bmpSrc.m_nConstantAlpha;
}

// For constructors only: it overwrites m_pData without releasing what was there. On FALSE the
// attributes are already taken over but the pixels are not, and the caller has to copy them
// itself.
BOOL CQimbaGenericBitmap::ShareOnConstruct(const CQimbaGenericBitmap& bmpSrc) {
  MvBmpData* pSrcData = bmpSrc.GetData();
  MV_ASSERT(0 != pSrcData->nRefs);
  CopyAttributes(bmpSrc);
  // Only a positive count may be shared. A locked block has the count -1, and incrementing that
  // would turn it into 0 and lose the lock.
  if (pSrcData->nRefs < 1) return FALSE;
  MV_ASSERT(qimba::GetBmpDataNil() != pSrcData);
  m_pMvBmp->m_pData = pSrcData;
  InterlockedIncrement(&pSrcData->nRefs);
  return TRUE;
}

void CQimbaGenericBitmap::AssignFrom(const CQimbaGenericBitmap& bmpSrc) {
  if (&bmpSrc == this) return;
  // Done before the blocks are compared, because two bitmaps on one block can still differ in
  // their attributes.
  CopyAttributes(bmpSrc);
  MvBmpData* pSrcData = bmpSrc.GetData();
  MvBmpData* pMyData = GetData();
  // Both already hold this block, so its reference count is right as it stands.
  if (pSrcData == pMyData) return;
  // A count of -1 marks a locked block, but the nil block is not treated as locked on this side.
  const BOOL bMineLocked = pMyData->nRefs == -1 && pMyData != qimba::GetBmpDataNil();
  if (bMineLocked || pSrcData->nRefs == -1) {
    // With a lock on either side the pixels are copied instead of shared. Someone may be holding
    // the bits of a locked block, and writes through them must not show up in another bitmap.
    m_pMvBmp->CopyFromData(pSrcData);
    return;
  }
  // The old block is given up before the new one is taken. If this was its last holder it goes
  // away, and a source block with one holder then counts 2.
  m_pMvBmp->Release();
  MV_ASSERT(qimba::GetBmpDataNil() != pSrcData);
  m_pMvBmp->m_pData = pSrcData;
  InterlockedIncrement(&pSrcData->nRefs);
}

// ---- drawing between bitmaps -------------------------------------------------

namespace {

// Selects the source and the destination into two screen-compatible memory
// contexts for one platform blit, and selects the old objects back.
// pClip, when given, keeps the blit inside that rectangle of the destination.
template <class Blit>
BOOL BlitBetween(HBITMAP hDst, HBITMAP hSrc, Blit blit, const RECT* pClip = NULL) {
  CMvConvenientDC dcSrc(NULL), dcDst(NULL);
  HGDIOBJ hOldSrc = SelectObject(dcSrc, hSrc);
  HGDIOBJ hOldDst = SelectObject(dcDst, hDst);
  if (NULL != pClip) IntersectClipRect(dcDst, pClip->left, pClip->top, pClip->right, pClip->bottom);
  // The old objects are selected back before the contexts go out of scope. GDI lets a bitmap be
  // selected into only one memory context at a time, so a bitmap left selected would make the next
  // blit fail.
  const BOOL bResult = blit((HDC)dcDst, (HDC)dcSrc);
  SelectObject(dcSrc, hOldSrc);
  SelectObject(dcDst, hOldDst);
  return bResult;
}

}  // namespace

BOOL CQimbaGenericBitmap::BitBlt(int x, int y, int cx, int cy, CQimbaGenericBitmap* pSrcBmp, int xSrc, int ySrc,
                                 DWORD dwRop) {
  if (!IsLoaded()) {
    MvWriteLogA(MV_LOG_ERROR, "%s::BitBlt(pSrcBmp),IsLoaded() return FALSE", kName);
    return FALSE;
  }
  if (pSrcBmp == NULL) {
    MvWriteLogA(MV_LOG_ERROR, "%s::BitBlt(pSrcBmp), pSrcBmp is NULL", kName);
    return FALSE;
  }
  if (!pSrcBmp->IsLoaded()) {
    MvWriteLogA(MV_LOG_ERROR, "%s::BitBlt(pSrcBmp), pSrcBmp->IsLoaded() return FALSE", kName);
    return FALSE;
  }
  // Must come before the handles are read in the next statement. It may give this bitmap a block
  // of its own, and a handle read earlier would still name the shared one, so the blit would
  // change the other holders too.
  m_pMvBmp->PrepareWrite();
  const BOOL bResult = BlitBetween(GetData()->hBitmap, pSrcBmp->GetData()->hBitmap, [&](HDC hDst, HDC hSrc) {
    return ::BitBlt(hDst, x, y, cx, cy, hSrc, xSrc, ySrc, dwRop);
  });
  MV_ASSERT(bResult);
  if (!bResult)
    MvWriteLogA(MV_LOG_WARNING, "%s::BitBlt(pSrcBmp),call ::BitBlt failed, GetLastError is %d", kName,
                (int)GetLastError());
  return bResult;
}

BOOL CQimbaGenericBitmap::StretchBlt(int x, int y, int cx, int cy, CQimbaGenericBitmap* pSrcBmp, int xSrc, int ySrc,
                                     int cxSrc, int cySrc, DWORD dwRop) {
  return StretchBlt(x, y, cx, cy, pSrcBmp, xSrc, ySrc, cxSrc, cySrc, dwRop, NULL);
}

BOOL CQimbaGenericBitmap::StretchBlt(int x, int y, int cx, int cy, CQimbaGenericBitmap* pSrcBmp, int xSrc, int ySrc,
                                     int cxSrc, int cySrc, DWORD dwRop, const RECT* pClip) {
  // Equal sizes need no scaling and take the plain blit, which does its own argument checks. With
  // a clip rectangle that shortcut is closed, since BitBlt has no way to pass it on.
  if (NULL == pClip && cx == cxSrc && cy == cySrc) return BitBlt(x, y, cx, cy, pSrcBmp, xSrc, ySrc, dwRop);
  if (!IsLoaded()) {
    MvWriteLogA(MV_LOG_ERROR, "%s::StretchBlt(pSrcBmp), IsLoaded() return FALSE", kName);
    return FALSE;
  }
  if (pSrcBmp == NULL) {
    MvWriteLogA(MV_LOG_ERROR, "%s::StretchBlt(pSrcBmp), pSrcBmp is NULL", kName);
    return FALSE;
  }
  if (!pSrcBmp->IsLoaded()) {
    MvWriteLogA(MV_LOG_ERROR, "%s::StretchBlt(pSrcBmp), pSrcBmp->IsLoaded() return FALSE", kName);
    return FALSE;
  }
  m_pMvBmp->PrepareWrite();
  const BOOL bResult = BlitBetween(GetData()->hBitmap, pSrcBmp->GetData()->hBitmap, [&](HDC hDst, HDC hSrc) {
    return ::StretchBlt(hDst, x, y, cx, cy, hSrc, xSrc, ySrc, cxSrc, cySrc, dwRop);
  }, pClip);
  MV_ASSERT(bResult);
  if (!bResult)
    MvWriteLogA(MV_LOG_WARNING, "%s::StretchBlt(pSrcBmp),call ::StretchBlt failed, GetLastError is %d", kName,
                (int)GetLastError());
  return bResult;
}

BOOL CQimbaGenericBitmap::TransBlt(int x, int y, int cx, int cy, CQimbaGenericBitmap* pSrcBmp, int xSrc, int ySrc,
                                   int cxSrc, int cySrc, COLORREF crTrans) {
  return TransBlt(x, y, cx, cy, pSrcBmp, xSrc, ySrc, cxSrc, cySrc, crTrans, NULL);
}

// The colour to leave out is the crTrans argument. The source's own transparent colour is not
// consulted, so a caller who wants it must fetch it with GetTransColor first.
BOOL CQimbaGenericBitmap::TransBlt(int x, int y, int cx, int cy, CQimbaGenericBitmap* pSrcBmp, int xSrc, int ySrc,
                                   int cxSrc, int cySrc, COLORREF crTrans, const RECT* pClip) {
  if (!IsLoaded()) {
    MvWriteLogA(MV_LOG_ERROR, "%s::TransBlt(pSrcBmp), IsLoaded() return FALSE", kName);
    return FALSE;
  }
  if (pSrcBmp == NULL) {
    MvWriteLogA(MV_LOG_ERROR, "%s::TransBlt(pSrcBmp), pSrcBmp is NULL", kName);
    return FALSE;
  }
  if (!pSrcBmp->IsLoaded()) {
    MvWriteLogA(MV_LOG_ERROR, "%s::TransBlt(pSrcBmp), pSrcBmp->IsLoaded() return FALSE", kName);
    return FALSE;
  }
  m_pMvBmp->PrepareWrite();
  const BOOL bResult = BlitBetween(GetData()->hBitmap, pSrcBmp->GetData()->hBitmap, [&](HDC hDst, HDC hSrc) {
    return ::TransparentImage(hDst, x, y, cx, cy, (HANDLE)hSrc, xSrc, ySrc, cxSrc, cySrc, crTrans);
  }, pClip);
  MV_ASSERT(bResult);
  if (!bResult)
    MvWriteLogA(MV_LOG_WARNING, "%s::TransBlt(pSrcBmp),call ::TransparentBlt failed, GetLastError: %d", kName,
                (int)GetLastError());
  return bResult;
}

BOOL CQimbaGenericBitmap::BitBlt(int x, int y, int cx, int cy, HBITMAP hSrcBmp, int xSrc, int ySrc, DWORD dwRop) {
  if (!IsLoaded()) {
    MvWriteLogA(MV_LOG_ERROR, "%s::BitBlt(hSrcBmp),IsLoaded() return FALSE", kName);
    return FALSE;
  }
  if (hSrcBmp == NULL) {
    MvWriteLogA(MV_LOG_ERROR, "%s::BitBlt(hSrcBmp),hSrcBmp is NULL", kName);
    return FALSE;
  }
  BITMAP bm;
  // Only proves that the handle names a GDI object that can be described; bm is not used further.
  // Testing before PrepareWrite means a bad handle does not cost a fork of the pixel block.
  if (GetObjectW(hSrcBmp, sizeof(BITMAP), &bm) == 0) {
    MvWriteLogA(MV_LOG_ERROR, "%s::BitBlt(hSrcBmp),::GetObject(hSrcBmp) return 0", kName);
    return FALSE;
  }
  m_pMvBmp->PrepareWrite();
  const BOOL bResult = BlitBetween(GetData()->hBitmap, hSrcBmp, [&](HDC hDst, HDC hSrc) {
    return ::BitBlt(hDst, x, y, cx, cy, hSrc, xSrc, ySrc, dwRop);
  });
  MV_ASSERT(bResult);
  if (!bResult)
    MvWriteLogA(MV_LOG_WARNING, "%s::BitBlt(hSrcBmp),call ::BitBlt failed,GetLastError is %d", kName,
                (int)GetLastError());
  return bResult;
}

BOOL CQimbaGenericBitmap::StretchBlt(int x, int y, int cx, int cy, HBITMAP hSrcBmp, int xSrc, int ySrc, int cxSrc,
                                     int cySrc, DWORD dwRop) {
  // The equal-size case leaves before the checks below, as BitBlt for a handle repeats them.
  if (cx == cxSrc && cy == cySrc) return BitBlt(x, y, cx, cy, hSrcBmp, xSrc, ySrc, dwRop);
  if (!IsLoaded()) {
    MvWriteLogA(MV_LOG_ERROR, "%s::StretchBlt(hSrcBmp), IsLoaded() return FALSE", kName);
    return FALSE;
  }
  if (hSrcBmp == NULL) {
    MvWriteLogA(MV_LOG_ERROR, "%s::StretchBlt(hSrcBmp), hSrcBmp is NULL", kName);
    return FALSE;
  }
  BITMAP bm;
  if (GetObjectW(hSrcBmp, sizeof(BITMAP), &bm) == 0) {
    MvWriteLogA(MV_LOG_ERROR, "%s::StretchBlt(hSrcBmp), ::GetObject(hSrcBmp) return 0", kName);
    return FALSE;
  }
  m_pMvBmp->PrepareWrite();
  const BOOL bResult = BlitBetween(GetData()->hBitmap, hSrcBmp, [&](HDC hDst, HDC hSrc) {
    return ::StretchBlt(hDst, x, y, cx, cy, hSrc, xSrc, ySrc, cxSrc, cySrc, dwRop);
  });
  MV_ASSERT(bResult);
  if (!bResult)
    MvWriteLogA(MV_LOG_WARNING, "%s::StretchBlt(hSrcBmp),call ::StretchBlt failed, GetLastError is %d", kName,
                (int)GetLastError());
  return bResult;
}

BOOL CQimbaGenericBitmap::TransBlt(int x, int y, int cx, int cy, HBITMAP hSrcBmp, int xSrc, int ySrc, int cxSrc,
                                   int cySrc, COLORREF crTrans) {
  if (!IsLoaded()) {
    MvWriteLogA(MV_LOG_ERROR, "%s::TransBlt(hSrcBmp), IsLoaded() return FALSE", kName);
    return FALSE;
  }
  if (hSrcBmp == NULL) {
    MvWriteLogA(MV_LOG_ERROR, "%s::TransBlt(hSrcBmp), hSrcBmp is NULL", kName);
    return FALSE;
  }
  BITMAP bm;
  if (GetObjectW(hSrcBmp, sizeof(BITMAP), &bm) == 0) {
    MvWriteLogA(MV_LOG_ERROR, "%s::TransBlt(hSrcBmp), ::GetObject(hSrcBmp) return 0", kName);
    return FALSE;
  }
  m_pMvBmp->PrepareWrite();
  const BOOL bResult = BlitBetween(GetData()->hBitmap, hSrcBmp, [&](HDC hDst, HDC hSrc) {
    return ::TransparentImage(hDst, x, y, cx, cy, (HANDLE)hSrc, xSrc, ySrc, cxSrc, cySrc, crTrans);
  });
  MV_ASSERT(bResult);
  if (!bResult)
    MvWriteLogA(MV_LOG_WARNING, "%s::TransBlt(hSrcBmp),call ::TransparentBlt failed, GetLastError: %d", kName,
                (int)GetLastError());
  return bResult;
}

// ---- drawing onto a device context ---------------------------------------------

namespace {

// Counterpart of BlitBetween for a target that is already a device context: only the source needs
// a memory context, built from the target's. The bitmap is selected out again before that context
// ends.
template <class Blit>
BOOL BlitOnto(HDC dcDst, HBITMAP hSrc, Blit blit) {
  CMvConvenientDC dcSrc(dcDst);
  HGDIOBJ hOld = SelectObject(dcSrc, hSrc);
  const BOOL bResult = blit((HDC)dcSrc);
  SelectObject(dcSrc, hOld);
  return bResult;
}

}  // namespace

// This and the two methods after it only read the bitmap's pixels, so they skip PrepareWrite and a
// shared block stays shared.
BOOL CQimbaGenericBitmap::BltToDc(HDC dcDst, int x, int y, int cx, int cy, int xSrc, int ySrc, DWORD dwRop) {
  if (!IsLoaded()) {
    MvWriteLogA(MV_LOG_ERROR, "%s::BltToDc, IsLoaded() return FALSE", kName);
    return FALSE;
  }
  if (!MV_CHECK(NULL != dcDst)) return FALSE;
  const BOOL bResult = BlitOnto(dcDst, GetData()->hBitmap, [&](HDC hSrc) {
    return ::BitBlt(dcDst, x, y, cx, cy, hSrc, xSrc, ySrc, dwRop);
  });
  MV_ASSERT(bResult);
  if (!bResult)
    MvWriteLogA(MV_LOG_WARNING, "%s::BltToDc,call ::BitBlt failed, GetLastError is %d", kName, (int)GetLastError());
  return bResult;
}

BOOL CQimbaGenericBitmap::StretchToDc(HDC dcDst, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc,
                                      int cySrc, DWORD dwRop) {
  if (!IsLoaded()) {
    MvWriteLogA(MV_LOG_ERROR, "%s::StretchToDc, IsLoaded() return FALSE", kName);
    return FALSE;
  }
  if (!MV_CHECK(NULL != dcDst)) return FALSE;
  const BOOL bResult = BlitOnto(dcDst, GetData()->hBitmap, [&](HDC hSrc) {
    return ::StretchBlt(dcDst, x, y, cx, cy, hSrc, xSrc, ySrc, cxSrc, cySrc, dwRop);
  });
  MV_ASSERT(bResult);
  if (!bResult)
    MvWriteLogA(MV_LOG_WARNING, "%s::StretchToDc,call ::StretchBlt failed, GetLastError is %d", kName,
                (int)GetLastError());
  return bResult;
}

BOOL CQimbaGenericBitmap::TransToDc(HDC dcDst, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc,
                                    int cySrc, COLORREF crTrans) {
  if (!IsLoaded()) {
    MvWriteLogA(MV_LOG_ERROR, "%s::TransToDc, IsLoaded() return FALSE", kName);
    return FALSE;
  }
  if (!MV_CHECK(NULL != dcDst)) return FALSE;
  const BOOL bResult = BlitOnto(dcDst, GetData()->hBitmap, [&](HDC hSrc) {
    return ::TransparentImage(dcDst, x, y, cx, cy, (HANDLE)hSrc, xSrc, ySrc, cxSrc, cySrc, crTrans);
  });
  MV_ASSERT(bResult);
  if (!bResult)
    MvWriteLogA(MV_LOG_WARNING, "%s::TransToDc,call ::TransparentBlt failed, GetLastError is %d", kName,
                (int)GetLastError());
  return bResult;
}

// Fills pRect, or the whole bitmap when it is NULL: a bitmap of 100 by 50 then gets the rectangle
// 0, 0, 100, 50. FillRect leaves out the right and bottom edges, so this covers columns 0 to 99
// and rows 0 to 49.
BOOL CQimbaGenericBitmap::FillColor(COLORREF crColor, const RECT* pRect) {
  if (!IsLoaded()) {
    MvWriteLogA(MV_LOG_ERROR, "%s::FillColor, IsLoaded() return FALSE", kName);
    return FALSE;
  }
  HBRUSH hBr = CreateSolidBrush(crColor);
  MV_ASSERT(0 != hBr);
  if (hBr == NULL) {
    MvWriteLogA(MV_LOG_ERROR, "%s::FillColor, call ::CreateSolidBrush failed, GetLastError is:%d", kName,
                (int)GetLastError());
    return FALSE;
  }
  // Comes after the brush was created, so a failed brush does not fork the block, and before the
  // bitmap's handle is selected below.
  m_pMvBmp->PrepareWrite();
  BOOL bResult = FALSE;
  {
    CMvConvenientDC dc(NULL);
    HGDIOBJ hOld = SelectObject(dc, GetData()->hBitmap);
    RECT rc;
    BOOL bRect = TRUE;
    if (pRect == NULL) {
      bRect = SetRect(&rc, 0, 0, GetWidth(), GetHeight());
      if (!bRect)
        MvWriteLogA(MV_LOG_ERROR, "%s::FillColor, call ::SetRect failed, GetLastError is %d", kName,
                    (int)GetLastError());
    } else {
      rc = *pRect;
    }
    if (bRect) {
      bResult = FillRect(dc, &rc, hBr) != 0;
      if (!bResult)
        MvWriteLogA(MV_LOG_ERROR, "%s::FillColor, call ::FillRect failed, GetLastError is %d", kName,
                    (int)GetLastError());
    }
    // The bitmap has to leave the context before the scope ends, and the failed paths inside the
    // block pass through here too.
    SelectObject(dc, hOld);
  }
  DeleteObject(hBr);
  return bResult;
}

// ---- pixel operations ---------------------------------------------------------

BOOL CQimbaGenericBitmap::AlphaBlend(int, int, int, int, CQimbaGenericBitmap* pSrcBmp, int, int,
                                     BLENDFUNCTION blendFunction) {
  // This base version only validates and changes no pixels, which is why the coordinates have no
  // names. TRUE means that the blend may go ahead; BlendFrom does the drawing.
  if (!IsLoaded()) {
    MvWriteLogA(MV_LOG_ERROR, "%s::AlphaBlend, IsLoaded() return FALSE", kName);
    return FALSE;
  }
  if (pSrcBmp == NULL) {
    MvWriteLogA(MV_LOG_ERROR, "%s::AlphaBlend, pSrcBmp is NULL", kName);
    return FALSE;
  }
  if (!pSrcBmp->IsLoaded()) {
    MvWriteLogA(MV_LOG_ERROR, "%s::AlphaBlend, pSrcBmp->IsLoaded() return FALSE", kName);
    return FALSE;
  }
  // Per-pixel blending needs a source with per-pixel alpha. A blend by constant alpha alone is
  // accepted from any loaded source.
  if (blendFunction.AlphaFormat == AC_SRC_ALPHA && !pSrcBmp->HasPerPixelAlpha()) {
    MvWriteLogA(MV_LOG_ERROR,
                "%s::AlphaBlend, Invalid argument:use AC_SRC_ALPHA but pSrcBmp->HasPerPixelAlpha() return FALSE",
                kName);
    return FALSE;
  }
  return TRUE;
}

// Expects arguments that AlphaBlend has accepted, for it uses pSrcBmp without a null test. There
// is no scaling: one cx and cy serve both sides. An area that is empty or wholly clipped away
// counts as success.
BOOL CQimbaGenericBitmap::BlendFrom(int x, int y, int cx, int cy, CQimbaGenericBitmap* pSrcBmp, int xSrc, int ySrc,
                                    BLENDFUNCTION blendFunction) {
  const BOOL bPerPixel = blendFunction.AlphaFormat == AC_SRC_ALPHA;
  MvBmpData* pSrcData = pSrcBmp->GetData();
  if (bPerPixel && pSrcData->bmInfo.bmBitsPixel == 16) {
    MV_ASSERT(0 != pSrcBmp->GetData()->pAlphaBits);
    // The per-pixel flag alone is not enough for a 16-bit source, whose alpha lies in a separate
    // plane.
    if (pSrcData->pAlphaBits == NULL) return FALSE;
  }
  CMvRect rcFinalDst, rcFinalSrc;
  const CMvRect rcDstClip(0, 0, GetWidth(), GetHeight());
  const CMvRect rcSrcClip(0, 0, pSrcBmp->GetWidth(), pSrcBmp->GetHeight());
  if (cx <= 0 || cy <= 0) return TRUE;
  // Far-off rectangles are cut to what 32 bits hold; the clipping drops them.
  const LONGLONG nMax = 0x3FFFFFFF;
  if ((LONGLONG)x + cx > nMax || (LONGLONG)y + cy > nMax || (LONGLONG)xSrc + cx > nMax ||
      (LONGLONG)ySrc + cy > nMax)
    return TRUE;
  // These sums cannot overflow after the test above. With x = 2147483000 and cx = 1000 the 64-bit
  // sum is 2147484000, which is over the limit, so the method has already returned without
  // drawing.
  const CMvRect rcDst(x, y, x + cx, y + cy), rcSrc(xSrc, ySrc, xSrc + cx, ySrc + cy);
  if (!CalcBitBltRects(rcFinalDst, rcFinalSrc, rcDstClip, rcSrcClip, rcDst, rcSrc)) return TRUE;
  if (rcFinalDst.Width() <= 0 || rcFinalDst.Height() <= 0) return TRUE;
  // Fork first: the source may share this block.
  m_pMvBmp->PrepareWrite();
  // Both blocks are fetched again here instead of using pSrcData, because PrepareWrite may have
  // replaced the block when source and destination are the same object.
  qimba::MvBlendBlocks(GetData(), rcFinalDst, pSrcBmp->GetData(), rcFinalSrc, bPerPixel,
                       blendFunction.SourceConstantAlpha);
  return TRUE;
}

// Mixes one colour into the part of the rectangle that lies on the bitmap. For a bitmap 100 wide,
// x = -10 and cx = 30 give the span -10 to 20, of which columns 0 to 19 are mixed.
BOOL CQimbaGenericBitmap::MixColorBlock(int x, int y, int cx, int cy, COLORREF crColor, int nAlpha) {
  RECT rc = {0, 0, 0, 0};
  const RECT rcBitmap = {0, 0, GetWidth(), GetHeight()};
  if (cx <= 0 || cy <= 0) return TRUE;
  // The sums are made in 64 bits so that they cannot wrap before Saturate receives them.
  const RECT rcMix = {x, y, CMvRect::Saturate((LONGLONG)x + cx), CMvRect::Saturate((LONGLONG)y + cy)};
  // Nothing in common with the bitmap is success, and returning here spares a shared block the
  // fork.
  if (!IntersectRect(&rc, &rcMix, &rcBitmap)) return TRUE;
  m_pMvBmp->PrepareWrite();
  qimba::MvMixColorBlock(GetData(), rc, crColor, nAlpha);
  return TRUE;
}

// To be called before the new bitmap is allocated. ppRotatedBmp must not be null. An object it
// already points to is not deleted here, only warned about, so the caller has to release it
// beforehand.
BOOL CQimbaGenericBitmap::CheckRotate(int eAngle, CQimbaGenericBitmap** ppRotatedBmp, const char* pClassName) {
  if (eAngle < 1 || eAngle > 3) {
    MvWriteLogA(MV_LOG_ERROR, "%s::Rotate, eAngle is Invalid", pClassName);
    return FALSE;
  }
  if (*ppRotatedBmp != NULL) {
    MvWriteLogA(MV_LOG_WARNING, "%s::Rotate, *ppRotatedBmp should be NULL to prevent possible memory leak",
                pClassName);
    *ppRotatedBmp = NULL;
  }
  return TRUE;
}

// Takes over pNewBmp: it is deleted if its DIB cannot be created, otherwise handed to the caller.
// The class name and size serve the log lines only. Transparent colour and constant alpha are not
// carried over here.
BOOL CQimbaGenericBitmap::RotateInto(int eAngle, CQimbaGenericBitmap* pNewBmp, CQimbaGenericBitmap** ppRotatedBmp,
                                     const char* pClassName, unsigned nNewSize) {
  if (pNewBmp == NULL) {
    MvWriteLogA(MV_LOG_ERROR, "%s::Rotate, new fail,sizeof(%s)=%u", pClassName, pClassName, nNewSize);
    return FALSE;
  }
  const int W = GetWidth(), H = GetHeight();
  // Angle 2 keeps the dimensions, 1 and 3 swap them: a bitmap of 40 by 30 becomes 30 by 40. The
  // target must have its final size before MvRotateBlock fills it.
  const BOOL bCreated = eAngle == 2 ? pNewBmp->CreateDIB(W, H) : pNewBmp->CreateDIB(H, W);
  if (!bCreated) {
    MvWriteLogA(MV_LOG_ERROR, "%s::Rotate,call pRotatedBmp->CreateDIB fail", pClassName);
    delete pNewBmp;
    return FALSE;
  }
  qimba::MvRotateBlock(pNewBmp->GetData(), GetData(), eAngle);
  *ppRotatedBmp = pNewBmp;
  return TRUE;
}

// Final step of MakeACopy. The pointer is stored even when it is null, so after a failure the
// caller's variable holds NULL and not a stale object.
BOOL CQimbaGenericBitmap::StoreCopy(CQimbaGenericBitmap* pNewBmp, CQimbaGenericBitmap** ppCopyBmp,
                                    const char* pClassName, unsigned nNewSize) {
  if (*ppCopyBmp != NULL) {
    MvWriteLogA(MV_LOG_WARNING, "%s::MakeACopy, *ppCopyBmp should be NULL to prevent possible memory leak",
                pClassName);
  }
  *ppCopyBmp = pNewBmp;
  if (pNewBmp == NULL) {
    MvWriteLogA(MV_LOG_ERROR, "%s::MakeACopy, new fail, sizeof(%s) = %u", pClassName, pClassName, nNewSize);
    // No copy is no success: callers that test only the result must not go on.
    return FALSE;
  }
  return TRUE;
}

BOOL CQimbaGenericBitmap::SetHSLOffsetHue(int nOffsetHue) {
  if (!MV_CHECK(nOffsetHue >= -180)) return FALSE;
  if (!MV_CHECK(nOffsetHue <= 180)) return FALSE;
  if (!IsLoaded()) {
    MvWriteLogA(MV_LOG_ERROR, "%s::SetHSLOffsetHue,IsLoaded() return FALSE", kName);
    return FALSE;
  }
  // A shift of 0 changes nothing, so it returns before PrepareWrite and a shared block is not
  // forked for no reason.
  if (nOffsetHue == 0) return TRUE;
  m_pMvBmp->PrepareWrite();
  qimba::MvShiftHueBlock(GetData(), nOffsetHue);
  return TRUE;
}

// Works in place and cannot be undone on this object. Bitmaps that shared the block keep their
// colours, because PrepareWrite separates this one first.
BOOL CQimbaGenericBitmap::SetGray() {
  if (!IsLoaded()) {
    MvWriteLogA(MV_LOG_ERROR, "%s::SetGray,IsLoaded() return FALSE", kName);
    return FALSE;
  }
  m_pMvBmp->PrepareWrite();
  qimba::MvSetGrayBlock(GetData());
  return TRUE;
}
