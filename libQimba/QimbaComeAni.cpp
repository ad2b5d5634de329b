#include "QimbaComeAni.h"

#include "QimbaGenericBitmap.h"
#include "inner/MVAniAttr.h"
#include "inner/MVAniParts.h"
#include "inner/MVDebug.h"
#include "inner/MVLog.h"

namespace {

const MvAniKeyword kComeKeywords[] = {
    {TEXT("up"), QIMBA_ANI_UP},         {TEXT("down"), QIMBA_ANI_DOWN},     {TEXT("left"), QIMBA_ANI_LEFT},
    {TEXT("right"), QIMBA_ANI_RIGHT},   {TEXT("lr-mid"), QIMBA_ANI_LR_MID}, {TEXT("ud-mid"), QIMBA_ANI_UD_MID},
};

// rand() % 6 indexes the six directions the effect draws.
const int kComeRandomDirections[6] = {QIMBA_ANI_LEFT, QIMBA_ANI_RIGHT,  QIMBA_ANI_UP,
                                      QIMBA_ANI_DOWN, QIMBA_ANI_LR_MID, QIMBA_ANI_UD_MID};

}  // namespace

CQimbaComeAni::CQimbaComeAni() : m_nFrameLength(33), m_nDirection(QIMBA_ANI_RIGHT) {}

CQimbaComeAni::~CQimbaComeAni() {}

BOOL CQimbaComeAni::Init(CQimbaXmlElem* pElem) {
  if (!MV_CHECK(NULL != pElem)) return FALSE;
  if (!CQimbaWndAnimate::Init(pElem)) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("In CQimbaComeAni::Init, CQimbaWndAnimate::Init return FALSE"));
    return FALSE;
  }
  if (!MvReadAniDirection(pElem, kComeKeywords, sizeof(kComeKeywords) / sizeof(kComeKeywords[0]),
                          TEXT("CQimbaComeAni"), &m_nDirection))
    return FALSE;
  return MvReadAniFrameLength(pElem, TEXT("CQimbaComeAni"), &m_nFrameLength);
}

void CQimbaComeAni::SetFrameLength(int nFrameLength) {
  if (!MV_CHECK(nFrameLength > 0)) return;
  m_nFrameLength = nFrameLength;
}

void CQimbaComeAni::SetDirection(int nDirection) {
  if (QIMBA_ANI_MID_LR == nDirection || QIMBA_ANI_MID_UD == nDirection) {
    MvWriteLogA(MV_LOG_ERROR, "%s::SetDirection, direction is ivalid, use default right", "CQimbaComeAni");
    nDirection = QIMBA_ANI_RIGHT;
  }
  m_nDirection = nDirection;
}

void CQimbaComeAni::SetRandomParam() { SetDirection(kComeRandomDirections[rand() % 6]); }

BOOL CQimbaComeAni::Play(CQimbaGenericBitmap* pMixedBitmap, CQimbaGenericBitmap* pFromBitmap,
                         CQimbaGenericBitmap* pToBitmap, int nCurFrame, int* lpPlayTime) {
  if (!MV_CHECK(NULL != lpPlayTime)) return FALSE;
  if (!MV_CHECK(nCurFrame < GetFrameCount())) return FALSE;
  if (!MV_CHECK(nCurFrame >= 0)) return FALSE;
  RECT rc;
  if (!PreparePlay(pMixedBitmap, pFromBitmap, pToBitmap, "CQimbaComeAni", &rc)) return FALSE;

  BOOL bDrawn = FALSE;
  if (nCurFrame + 1 == GetFrameCount()) {
    bDrawn = BltRect(pMixedBitmap, pToBitmap, &rc);
  } else {
    switch (m_nDirection) {
      case QIMBA_ANI_LEFT: bDrawn = DrawLeft(pMixedBitmap, pFromBitmap, pToBitmap, nCurFrame, rc); break;
      case QIMBA_ANI_RIGHT: bDrawn = DrawRight(pMixedBitmap, pFromBitmap, pToBitmap, nCurFrame, rc); break;
      case QIMBA_ANI_UP: bDrawn = DrawUp(pMixedBitmap, pFromBitmap, pToBitmap, nCurFrame, rc); break;
      case QIMBA_ANI_DOWN: bDrawn = DrawDown(pMixedBitmap, pFromBitmap, pToBitmap, nCurFrame, rc); break;
      case QIMBA_ANI_LR_MID: bDrawn = DrawLR2Mid(pMixedBitmap, pFromBitmap, pToBitmap, nCurFrame, rc); break;
      case QIMBA_ANI_UD_MID: bDrawn = DrawUD2Mid(pMixedBitmap, pFromBitmap, pToBitmap, nCurFrame, rc); break;
      default:
        MvWriteLogA(MV_LOG_ERROR, "CQimbaComeAni::Play failed , direction %u is not valid", (unsigned)m_nDirection);
        return FALSE;
    }
  }
  if (!bDrawn) return FALSE;
  *lpPlayTime = m_nFrameLength;
  return TRUE;
}

BOOL CQimbaComeAni::DrawLeft(CQimbaGenericBitmap* pMixedBitmap, CQimbaGenericBitmap* pFromBitmap,
                             CQimbaGenericBitmap* pToBitmap, int nCurFrame, const RECT& rc) {
  const int s = CalcShift(nCurFrame, rc.right - rc.left);
  const BOOL bTemp1 = MvAniCopyCols(pMixedBitmap, rc.left, pFromBitmap, rc.left, rc.right - s, rc);
  if (!MV_CHECK(bTemp1)) return FALSE;
  const BOOL bTemp2 = MvAniCopyCols(pMixedBitmap, rc.right - s, pToBitmap, rc.left, rc.left + s, rc);
  if (!MV_CHECK(bTemp2)) return FALSE;
  return TRUE;
}

BOOL CQimbaComeAni::DrawRight(CQimbaGenericBitmap* pMixedBitmap, CQimbaGenericBitmap* pFromBitmap,
                              CQimbaGenericBitmap* pToBitmap, int nCurFrame, const RECT& rc) {
  const int s = CalcShift(nCurFrame, rc.right - rc.left);
  const BOOL bTemp1 = MvAniCopyCols(pMixedBitmap, rc.left + s, pFromBitmap, rc.left + s, rc.right, rc);
  if (!MV_CHECK(bTemp1)) return FALSE;
  const BOOL bTemp2 = MvAniCopyCols(pMixedBitmap, rc.left, pToBitmap, rc.right - s, rc.right, rc);
  if (!MV_CHECK(bTemp2)) return FALSE;
  return TRUE;
}

BOOL CQimbaComeAni::DrawUp(CQimbaGenericBitmap* pMixedBitmap, CQimbaGenericBitmap* pFromBitmap,
                           CQimbaGenericBitmap* pToBitmap, int nCurFrame, const RECT& rc) {
  const int s = CalcShift(nCurFrame, rc.bottom - rc.top);
  const BOOL bTemp1 = MvAniCopyRows(pMixedBitmap, rc.top, pFromBitmap, rc.top, rc.bottom - s, rc);
  if (!MV_CHECK(bTemp1)) return FALSE;
  const BOOL bTemp2 = MvAniCopyRows(pMixedBitmap, rc.bottom - s, pToBitmap, rc.top, rc.top + s, rc);
  if (!MV_CHECK(bTemp2)) return FALSE;
  return TRUE;
}

BOOL CQimbaComeAni::DrawDown(CQimbaGenericBitmap* pMixedBitmap, CQimbaGenericBitmap* pFromBitmap,
                             CQimbaGenericBitmap* pToBitmap, int nCurFrame, const RECT& rc) {
  const int s = CalcShift(nCurFrame, rc.bottom - rc.top);
  const BOOL bTemp1 = MvAniCopyRows(pMixedBitmap, rc.top + s, pFromBitmap, rc.top + s, rc.bottom, rc);
  if (!MV_CHECK(bTemp1)) return FALSE;
  const BOOL bTemp2 = MvAniCopyRows(pMixedBitmap, rc.top, pToBitmap, rc.bottom - s, rc.bottom, rc);
  if (!MV_CHECK(bTemp2)) return FALSE;
  return TRUE;
}

BOOL CQimbaComeAni::DrawLR2Mid(CQimbaGenericBitmap* pMixedBitmap, CQimbaGenericBitmap* pFromBitmap,
                               CQimbaGenericBitmap* pToBitmap, int nCurFrame, const RECT& rc) {
  const int s = CalcShift(nCurFrame, (rc.right - rc.left) >> 1);
  const int mx = MvAniMidX(rc);
  const BOOL bTemp1 = MvAniCopyCols(pMixedBitmap, rc.left + s, pFromBitmap, rc.left + s, mx, rc);
  if (!MV_CHECK(bTemp1)) return FALSE;
  const BOOL bTemp2 = MvAniCopyCols(pMixedBitmap, mx, pFromBitmap, mx, rc.right - s, rc);
  if (!MV_CHECK(bTemp2)) return FALSE;
  const BOOL bTemp3 = MvAniCopyCols(pMixedBitmap, rc.left, pToBitmap, mx - s, mx, rc);
  if (!MV_CHECK(bTemp3)) return FALSE;
  const BOOL bTemp4 = MvAniCopyCols(pMixedBitmap, rc.right - s, pToBitmap, mx, mx + s, rc);
  if (!MV_CHECK(bTemp4)) return FALSE;
  return TRUE;
}

BOOL CQimbaComeAni::DrawUD2Mid(CQimbaGenericBitmap* pMixedBitmap, CQimbaGenericBitmap* pFromBitmap,
                               CQimbaGenericBitmap* pToBitmap, int nCurFrame, const RECT& rc) {
  const int s = CalcShift(nCurFrame, (rc.bottom - rc.top) >> 1);
  const int my = MvAniMidY(rc);
  const BOOL bTemp1 = MvAniCopyRows(pMixedBitmap, rc.top + s, pFromBitmap, rc.top + s, my, rc);
  if (!MV_CHECK(bTemp1)) return FALSE;
  const BOOL bTemp2 = MvAniCopyRows(pMixedBitmap, my, pFromBitmap, my, rc.bottom - s, rc);
  if (!MV_CHECK(bTemp2)) return FALSE;
  const BOOL bTemp3 = MvAniCopyRows(pMixedBitmap, rc.top, pToBitmap, my - s, my, rc);
  if (!MV_CHECK(bTemp3)) return FALSE;
  const BOOL bTemp4 = MvAniCopyRows(pMixedBitmap, rc.bottom - s, pToBitmap, my, my + s, rc);
  if (!MV_CHECK(bTemp4)) return FALSE;
  return TRUE;
}
