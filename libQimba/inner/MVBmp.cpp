/*
 * Manages a handle to a pixel block that several handles may share, copying the block when one of
 * them needs it alone. The count nRefs carries the state: 1 or more is the number of holders, -1
 * marks a locked block with one holder, and the common empty block stays at -1. PrepareWrite comes
 * before a change of pixels, while LockData and UnlockData enclose a longer hand-out. The copy
 * methods fill a block that has no pixels yet.
 */
#include "inner/MVBmp.h"

#include "inner/MVDebug.h"
#include "inner/MVLog.h"

using qimba::GetBmpDataNil;

CMvBmp::CMvBmp() : m_pData(GetBmpDataNil()) {}

CMvBmp::~CMvBmp() { Release(); }

// The old pointer is overwritten without a release, so a caller that still owns it saves it first,
// as LockData does. The zero fill matters, because the copy routines reject a block whose hBitmap
// or pAlphaBits is set.
void CMvBmp::NewData(BOOL bAlloc) {
  if (!bAlloc) {
    m_pData = GetBmpDataNil();
    return;
  }
  m_pData = new MvBmpData;
  MV_ASSERT(0 != m_pData);
  memset(m_pData, 0, sizeof(MvBmpData));
  m_pData->nRefs = 1;
}

void CMvBmp::Release() {
  ReleaseData(m_pData);
  m_pData = GetBmpDataNil();
}

// From 2 the count drops to 1 and the block lives on; from 1 it reaches 0 and from -1 it reaches
// -2, and both delete it.
void CMvBmp::ReleaseData(MvBmpData* pData) {
  if (pData == NULL || pData == GetBmpDataNil()) return;
  MV_ASSERT(pData->nRefs != 0);
  // A locked block (-1) goes below 1 at once.
  if (InterlockedDecrement(&pData->nRefs) < 1) DeleteData(pData);
}

void CMvBmp::DeleteData(MvBmpData* pData) {
  if (pData == NULL || pData == GetBmpDataNil()) return;
  if (pData->hBitmap != NULL) DeleteObject(pData->hBitmap);
  delete[] pData->pAlphaBits;
  delete pData;
}

BOOL CMvBmp::IsDataLocked() const { return m_pData->nRefs == -1; }

void CMvBmp::LockData() {
  if (m_pData == GetBmpDataNil()) return;
  // With a count of 3, this handle gets its own copy and the old block drops to 2. The old block
  // is released after the copy, because Copy still reads from it.
  if (m_pData->nRefs >= 2) {
    MvBmpData* pOld = m_pData;
    NewData(pOld->hBitmap != NULL);
    const BOOL bCopied = Copy(pOld);
    MV_ASSERT(bCopied);
    ReleaseData(pOld);
  }
  // NewData gives the empty block when the old one had no pixels, and its count must not change.
  if (m_pData != GetBmpDataNil()) m_pData->nRefs = -1;
}

void CMvBmp::UnlockData() {
  MV_ASSERT(IsDataLocked());
  // The empty block passes the assertion too, being at -1, but keeps its count.
  if (m_pData != GetBmpDataNil()) m_pData->nRefs = 1;
}

void CMvBmp::PrepareWrite() {
  MV_ASSERT(NULL != m_pData->hBitmap);
  if (m_pData->hBitmap == NULL) return;
  // A locked block has a single holder already, and running the pair on it would end the lock.
  if (!IsDataLocked()) {
    LockData();
    UnlockData();
  }
}

BOOL CMvBmp::Copy(const MvBmpData* pSrcBmpData) {
  MV_ASSERT(NULL != pSrcBmpData);
  if (pSrcBmpData == NULL) return FALSE;
  if (pSrcBmpData->hBitmap == NULL) return TRUE;
  switch (pSrcBmpData->bmInfo.bmBitsPixel) {
    case 16:
      return CopyBmpData565(m_pData, pSrcBmpData);
    case 32:
      return CopyBmpData32(m_pData, pSrcBmpData);
    default:
      MV_ASSERT(FALSE);
      MvWriteLogA(MV_LOG_ERROR, "%s::Copy, CQimbaGenericBitmap only support 32 or 565 bitmap!", "CMvBmp");
      return FALSE;
  }
}

BOOL CMvBmp::CopyFromData(const MvBmpData* pSrcBmpData) {
  MV_ASSERT(NULL != pSrcBmpData);
  if (pSrcBmpData == NULL) return FALSE;
  if (m_pData == GetBmpDataNil() || m_pData->nRefs >= 1) {
    Release();
    NewData(pSrcBmpData->hBitmap != NULL);
  }
  // A locked block of this handle was kept: copying into it fails below.
  MV_ASSERT(m_pData->nRefs <= 1);
  if (pSrcBmpData->hBitmap == NULL) return TRUE;
  const BOOL bCopied = Copy(pSrcBmpData);
  MV_ASSERT(bCopied);
  return bCopied;
}

// Needs a fresh block from NewData(TRUE). BitBlt converts the colours, so the source may have
// another depth than nDstBitsPixel.
BOOL CMvBmp::CopyHBitmap(int nDstBitsPixel, HBITMAP hSrcBitMap) {
  MV_ASSERT(NULL != hSrcBitMap);
  if (hSrcBitMap == NULL) {
    MvWriteLogA(MV_LOG_ERROR, "%s::CopyHBitmap, hBitMap is NULL", "CMvBmp");
    return FALSE;
  }
  if (nDstBitsPixel != 16 && nDstBitsPixel != 32) {
    MvWriteLogA(MV_LOG_ERROR, "%s::CopyHBitmap, nDstBitsPixel is %d, not 16 or 32", "CMvBmp", nDstBitsPixel);
    return FALSE;
  }
  BITMAP bmSrc;
  if (GetObjectW(hSrcBitMap, sizeof(BITMAP), &bmSrc) == 0) {
    MvWriteLogA(MV_LOG_ERROR, "%s::CopyHBitmap call GetObject fail,GetLastError = %d", "CMvBmp",
                (int)GetLastError());
    return FALSE;
  }
  MV_ASSERT(NULL != m_pData);
  MV_ASSERT(GetBmpDataNil() != m_pData);
  MV_ASSERT(NULL == m_pData->hBitmap);
  if (m_pData == NULL || m_pData == GetBmpDataNil() || m_pData->hBitmap != NULL) return FALSE;

  m_pData->hBitmap = nDstBitsPixel == 16 ? CreateEmptyDIB565(bmSrc.bmWidth, bmSrc.bmHeight, &m_pData->pBmpBits)
                                         : CreateEmptyDIB32(bmSrc.bmWidth, bmSrc.bmHeight, &m_pData->pBmpBits);
  if (m_pData->hBitmap == NULL) {
    MvWriteLogA(MV_LOG_ERROR, "%s::CopyHBitmap, Create empty dib failed, width=%d, height=%d", "CMvBmp",
                (int)bmSrc.bmWidth, (int)bmSrc.bmHeight);
    m_pData->pBmpBits = NULL;
    return FALSE;
  }

  BOOL bResult = TRUE;
  HDC hSrcDC = CreateCompatibleDC(NULL);
  HDC hDstDC = CreateCompatibleDC(NULL);
  MV_ASSERT(NULL != hSrcDC);
  MV_ASSERT(NULL != hDstDC);
  if (hSrcDC == NULL || hDstDC == NULL) {
    bResult = FALSE;
  } else {
    HGDIOBJ hOldSrc = SelectObject(hSrcDC, hSrcBitMap);
    HGDIOBJ hOldDst = SelectObject(hDstDC, m_pData->hBitmap);
    const BOOL bBlt = BitBlt(hDstDC, 0, 0, bmSrc.bmWidth, bmSrc.bmHeight, hSrcDC, 0, 0, SRCCOPY);
    // Both bitmaps are deselected before the failure path can delete the new one, since GDI does
    // not delete a bitmap that is selected into a DC.
    SelectObject(hSrcDC, hOldSrc);
    SelectObject(hDstDC, hOldDst);
    MV_ASSERT(bBlt);
    if (!bBlt) {
      MvWriteLogA(MV_LOG_ERROR, "%s::CopyHBitmap, call BitBlt failed, GetLastError = %d", "CMvBmp",
                  (int)GetLastError());
      bResult = FALSE;
    }
  }
  // Copy later picks the format by bmInfo.bmBitsPixel, so a block without it could not be forked.
  if (bResult && GetObjectW(m_pData->hBitmap, sizeof(BITMAP), &m_pData->bmInfo) == 0) {
    MvWriteLogA(MV_LOG_ERROR, "%s::CopyHBitmap, call GetObject fail, GetLastError = %d", "CMvBmp",
                (int)GetLastError());
    bResult = FALSE;
  }
  if (hSrcDC != NULL) DeleteDC(hSrcDC);
  if (hDstDC != NULL) DeleteDC(hDstDC);
  // Puts the block back in its state without pixels, so that it can be filled again.
  if (!bResult) {
    DeleteObject(m_pData->hBitmap);
    m_pData->hBitmap = NULL;
    m_pData->pBmpBits = NULL;
    memset(&m_pData->bmInfo, 0, sizeof(m_pData->bmInfo));
  }
  return bResult;
}
