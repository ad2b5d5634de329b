#include "QimbaBarnAni.h"

#include "QimbaGenericBitmap.h"
#include "inner/MVAniAttr.h"
#include "inner/MVAniParts.h"
#include "inner/MVDebug.h"
#include "inner/MVLog.h"

namespace {

const MvAniKeyword kBarnKeywords[] = {
    {TEXT("up"), QIMBA_ANI_UP},         {TEXT("down"), QIMBA_ANI_DOWN},     {TEXT("left"), QIMBA_ANI_LEFT},
    {TEXT("right"), QIMBA_ANI_RIGHT},   {TEXT("lr-mid"), QIMBA_ANI_LR_MID}, {TEXT("mid-lr"), QIMBA_ANI_MID_LR},
    {TEXT("ud-mid"), QIMBA_ANI_UD_MID}, {TEXT("mid-ud"), QIMBA_ANI_MID_UD},
};

}  // namespace

CQimbaBarnAni::CQimbaBarnAni() : m_nFrameLength(33), m_nDirection(QIMBA_ANI_RIGHT) {}

CQimbaBarnAni::~CQimbaBarnAni() {}

BOOL CQimbaBarnAni::Init(CQimbaXmlElem* pElem) {
  if (!MV_CHECK(NULL != pElem)) return FALSE;
  if (!CQimbaWndAnimate::Init(pElem)) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("In CQimbaBarnAni::Init, CQimbaWndAnimate::Init return FALSE"));
    return FALSE;
  }
  if (!MvReadAniDirection(pElem, kBarnKeywords, sizeof(kBarnKeywords) / sizeof(kBarnKeywords[0]),
                          TEXT("CQimbaBarnAni"), &m_nDirection))
    return FALSE;
  return MvReadAniFrameLength(pElem, TEXT("CQimbaBarnAni"), &m_nFrameLength);
}

void CQimbaBarnAni::SetFrameLength(int nFrameLength) {
  if (!MV_CHECK(nFrameLength > 0)) return;
  m_nFrameLength = nFrameLength;
}

void CQimbaBarnAni::SetRandomParam() { SetDirection((rand() & 7) + 1); }

BOOL CQimbaBarnAni::Play(CQimbaGenericBitmap* pMixedBitmap, CQimbaGenericBitmap* pFromBitmap,
                         CQimbaGenericBitmap* pToBitmap, int nCurFrame, int* lpPlayTime) {
  if (!MV_CHECK(NULL != lpPlayTime)) return FALSE;
  if (!MV_CHECK(nCurFrame < GetFrameCount())) return FALSE;
  if (!MV_CHECK(nCurFrame >= 0)) return FALSE;
  RECT rc;
  if (!PreparePlay(pMixedBitmap, pFromBitmap, pToBitmap, "CQimbaBarnAni", &rc)) return FALSE;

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
      case QIMBA_ANI_MID_LR: bDrawn = DrawMid2LR(pMixedBitmap, pFromBitmap, pToBitmap, nCurFrame, rc); break;
      case QIMBA_ANI_UD_MID: bDrawn = DrawUD2Mid(pMixedBitmap, pFromBitmap, pToBitmap, nCurFrame, rc); break;
      case QIMBA_ANI_MID_UD: bDrawn = DrawMID2UD(pMixedBitmap, pFromBitmap, pToBitmap, nCurFrame, rc); break;
      default:
        MvWriteLogA(MV_LOG_ERROR, "CQimbaBarnAni::Play failed , direction %u is not valid", (unsigned)m_nDirection);
        return FALSE;
    }
  }
  if (!bDrawn) return FALSE;
  *lpPlayTime = m_nFrameLength;
  return TRUE;
}

BOOL CQimbaBarnAni::DrawLeft(CQimbaGenericBitmap* pMixedBitmap, CQimbaGenericBitmap* pFromBitmap,
                             CQimbaGenericBitmap* pToBitmap, int nCurFrame, const RECT& rc) {
  const int s = CalcShift(nCurFrame, rc.right - rc.left);
  const BOOL bTemp1 = MvAniCopyCols(pMixedBitmap, rc.left, pFromBitmap, rc.left, rc.right - s, rc);
  if (!MV_CHECK(bTemp1)) return FALSE;
  const BOOL bTemp2 = MvAniCopyCols(pMixedBitmap, rc.right - s, pToBitmap, rc.right - s, rc.right, rc);
  if (!MV_CHECK(bTemp2)) return FALSE;
  return TRUE;
}

BOOL CQimbaBarnAni::DrawRight(CQimbaGenericBitmap* pMixedBitmap, CQimbaGenericBitmap* pFromBitmap,
                              CQimbaGenericBitmap* pToBitmap, int nCurFrame, const RECT& rc) {
  const int s = CalcShift(nCurFrame, rc.right - rc.left);
  const BOOL bTemp1 = MvAniCopyCols(pMixedBitmap, rc.left + s, pFromBitmap, rc.left + s, rc.right, rc);
  if (!MV_CHECK(bTemp1)) return FALSE;
  const BOOL bTemp2 = MvAniCopyCols(pMixedBitmap, rc.left, pToBitmap, rc.left, rc.left + s, rc);
  if (!MV_CHECK(bTemp2)) return FALSE;
  return TRUE;
}

BOOL CQimbaBarnAni::DrawUp(CQimbaGenericBitmap* pMixedBitmap, CQimbaGenericBitmap* pFromBitmap,
                           CQimbaGenericBitmap* pToBitmap, int nCurFrame, const RECT& rc) {
  const int s = CalcShift(nCurFrame, rc.bottom - rc.top);
  const BOOL bTemp1 = MvAniCopyRows(pMixedBitmap, rc.top, pFromBitmap, rc.top, rc.bottom - s, rc);
  if (!MV_CHECK(bTemp1)) return FALSE;
  const BOOL bTemp2 = MvAniCopyRows(pMixedBitmap, rc.bottom - s, pToBitmap, rc.bottom - s, rc.bottom, rc);
  if (!MV_CHECK(bTemp2)) return FALSE;
  return TRUE;
}

BOOL CQimbaBarnAni::DrawDown(CQimbaGenericBitmap* pMixedBitmap, CQimbaGenericBitmap* pFromBitmap,
                             CQimbaGenericBitmap* pToBitmap, int nCurFrame, const RECT& rc) {
  const int s = CalcShift(nCurFrame, rc.bottom - rc.top);
  const BOOL bTemp1 = MvAniCopyRows(pMixedBitmap, rc.top + s, pFromBitmap, rc.top + s, rc.bottom, rc);
  if (!MV_CHECK(bTemp1)) return FALSE;
  const BOOL bTemp2 = MvAniCopyRows(pMixedBitmap, rc.top, pToBitmap, rc.top, rc.top + s, rc);
  if (!MV_CHECK(bTemp2)) return FALSE;
  return TRUE;
}

BOOL CQimbaBarnAni::DrawLR2Mid(CQimbaGenericBitmap* pMixedBitmap, CQimbaGenericBitmap* pFromBitmap,
                               CQimbaGenericBitmap* pToBitmap, int nCurFrame, const RECT& rc) {
  const int s = CalcShift(nCurFrame, (rc.right - rc.left) >> 1);
  const int mx = MvAniMidX(rc);
  const BOOL bTemp1 = MvAniCopyCols(pMixedBitmap, rc.left + s, pFromBitmap, rc.left + s, mx, rc);
  if (!MV_CHECK(bTemp1)) return FALSE;
  const BOOL bTemp2 = MvAniCopyCols(pMixedBitmap, mx, pFromBitmap, mx, rc.right - s, rc);
  if (!MV_CHECK(bTemp2)) return FALSE;
  const BOOL bTemp3 = MvAniCopyCols(pMixedBitmap, rc.left, pToBitmap, rc.left, rc.left + s, rc);
  if (!MV_CHECK(bTemp3)) return FALSE;
  const BOOL bTemp4 = MvAniCopyCols(pMixedBitmap, rc.right - s, pToBitmap, rc.right - s, rc.right, rc);
  if (!MV_CHECK(bTemp4)) return FALSE;
  return TRUE;
}

BOOL CQimbaBarnAni::DrawMid2LR(CQimbaGenericBitmap* pMixedBitmap, CQimbaGenericBitmap* pFromBitmap,
                               CQimbaGenericBitmap* pToBitmap, int nCurFrame, const RECT& rc) {
  const int s = CalcShift(nCurFrame, (rc.right - rc.left) >> 1);
  const int mx = MvAniMidX(rc);
  const BOOL bTemp1 = MvAniCopyCols(pMixedBitmap, rc.left, pFromBitmap, rc.left, mx - s, rc);
  if (!MV_CHECK(bTemp1)) return FALSE;
  const BOOL bTemp2 = MvAniCopyCols(pMixedBitmap, mx + s, pFromBitmap, mx + s, rc.right, rc);
  if (!MV_CHECK(bTemp2)) return FALSE;
  const BOOL bTemp3 = MvAniCopyCols(pMixedBitmap, mx - s, pToBitmap, mx - s, mx, rc);
  if (!MV_CHECK(bTemp3)) return FALSE;
  const BOOL bTemp4 = MvAniCopyCols(pMixedBitmap, mx, pToBitmap, mx, mx + s, rc);
  if (!MV_CHECK(bTemp4)) return FALSE;
  return TRUE;
}

BOOL CQimbaBarnAni::DrawUD2Mid(CQimbaGenericBitmap* pMixedBitmap, CQimbaGenericBitmap* pFromBitmap,
                               CQimbaGenericBitmap* pToBitmap, int nCurFrame, const RECT& rc) {
  const int s = CalcShift(nCurFrame, (rc.bottom - rc.top) >> 1);
  const int my = MvAniMidY(rc);
  const BOOL bTemp1 = MvAniCopyRows(pMixedBitmap, rc.top + s, pFromBitmap, rc.top + s, my, rc);
  if (!MV_CHECK(bTemp1)) return FALSE;
  const BOOL bTemp2 = MvAniCopyRows(pMixedBitmap, my, pFromBitmap, my, rc.bottom - s, rc);
  if (!MV_CHECK(bTemp2)) return FALSE;
  const BOOL bTemp3 = MvAniCopyRows(pMixedBitmap, rc.top, pToBitmap, rc.top, rc.top + s, rc);
  if (!MV_CHECK(bTemp3)) return FALSE;
  const BOOL bTemp4 = MvAniCopyRows(pMixedBitmap, rc.bottom - s, pToBitmap, rc.bottom - s, rc.bottom, rc);
  if (!MV_CHECK(bTemp4)) return FALSE;
  return TRUE;
}

BOOL CQimbaBarnAni::DrawMID2UD(CQimbaGenericBitmap* pMixedBitmap, CQimbaGenericBitmap* pFromBitmap,
                               CQimbaGenericBitmap* pToBitmap, int nCurFrame, const RECT& rc) {
  const int s = CalcShift(nCurFrame, (rc.bottom - rc.top) >> 1);
  const int my = MvAniMidY(rc);
  const BOOL bTemp1 = MvAniCopyRows(pMixedBitmap, rc.top, pFromBitmap, rc.top, my - s, rc);
  if (!MV_CHECK(bTemp1)) return FALSE;
  const BOOL bTemp2 = MvAniCopyRows(pMixedBitmap, my + s, pFromBitmap, my + s, rc.bottom, rc);
  if (!MV_CHECK(bTemp2)) return FALSE;
  const BOOL bTemp3 = MvAniCopyRows(pMixedBitmap, my - s, pToBitmap, my - s, my, rc);
  if (!MV_CHECK(bTemp3)) return FALSE;
  const BOOL bTemp4 = MvAniCopyRows(pMixedBitmap, my, pToBitmap, my, my + s, rc);
  if (!MV_CHECK(bTemp4)) return FALSE;
  return TRUE;
}
