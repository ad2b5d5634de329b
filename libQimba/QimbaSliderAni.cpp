#include "QimbaSliderAni.h"

#include "QimbaGenericBitmap.h"
#include "inner/MVAniAttr.h"
#include "inner/MVAniParts.h"
#include "inner/MVDebug.h"
#include "inner/MVLog.h"

namespace {

const MvAniKeyword kSlideKeywords[] = {
    {TEXT("up"), QIMBA_SLIDE_UP},
    {TEXT("down"), QIMBA_SLIDE_DOWN},
    {TEXT("left"), QIMBA_SLIDE_LEFT},
    {TEXT("right"), QIMBA_SLIDE_RIGHT},
};

}  // namespace

CQimbaSliderAni::CQimbaSliderAni() : m_nDirection(QIMBA_SLIDE_RIGHT), m_nFrameLength(33) {}

CQimbaSliderAni::~CQimbaSliderAni() {}

BOOL CQimbaSliderAni::Init(CQimbaXmlElem* pElem) {
  if (!MV_CHECK(NULL != pElem)) return FALSE;
  if (!CQimbaWndAnimate::Init(pElem)) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("In CQimbaSliderAni::Init, CQimbaWndAnimate::Init return FALSE"));
    return FALSE;
  }
  if (!MvReadAniDirection(pElem, kSlideKeywords, sizeof(kSlideKeywords) / sizeof(kSlideKeywords[0]),
                          TEXT("CQimbaSliderAni"), &m_nDirection))
    return FALSE;
  return MvReadAniFrameLength(pElem, TEXT("CQimbaSliderAni"), &m_nFrameLength);
}

void CQimbaSliderAni::SetFrameLength(int nFrameLength) {
  if (!MV_CHECK(nFrameLength > 0)) return;
  m_nFrameLength = nFrameLength;
}

void CQimbaSliderAni::SetRandomParam() { SetDirection((rand() & 3) + 1); }

BOOL CQimbaSliderAni::Play(CQimbaGenericBitmap* pMixedBitmap, CQimbaGenericBitmap* pFromBitmap,
                           CQimbaGenericBitmap* pToBitmap, int nCurFrame, int* lpPlayTime) {
  if (!MV_CHECK(NULL != lpPlayTime)) return FALSE;
  if (!MV_CHECK(nCurFrame < GetFrameCount())) return FALSE;
  if (!MV_CHECK(nCurFrame >= 0)) return FALSE;
  RECT rc;
  if (!PreparePlay(pMixedBitmap, pFromBitmap, pToBitmap, "CQimbaSliderAni", &rc)) return FALSE;

  if (nCurFrame + 1 == GetFrameCount()) {
    if (!BltRect(pMixedBitmap, pToBitmap, &rc)) return FALSE;
    *lpPlayTime = m_nFrameLength;
    return TRUE;
  }

  const int L = rc.left, T = rc.top, R = rc.right, B = rc.bottom;
  BOOL bTemp1 = FALSE, bTemp2 = FALSE;
  switch (m_nDirection) {
    case QIMBA_SLIDE_UP: {
      const int s = CalcShift(nCurFrame, B - T);
      bTemp1 = MvAniCopyRows(pMixedBitmap, T, pFromBitmap, T + s, B, rc);
      if (!MV_CHECK(bTemp1)) return FALSE;
      bTemp2 = MvAniCopyRows(pMixedBitmap, B - s, pToBitmap, T, T + s, rc);
      break;
    }
    case QIMBA_SLIDE_DOWN: {
      const int s = CalcShift(nCurFrame, B - T);
      bTemp1 = MvAniCopyRows(pMixedBitmap, T + s, pFromBitmap, T, B - s, rc);
      if (!MV_CHECK(bTemp1)) return FALSE;
      bTemp2 = MvAniCopyRows(pMixedBitmap, T, pToBitmap, B - s, B, rc);
      break;
    }
    case QIMBA_SLIDE_LEFT: {
      const int s = CalcShift(nCurFrame, R - L);
      bTemp1 = MvAniCopyCols(pMixedBitmap, L, pFromBitmap, L + s, R, rc);
      if (!MV_CHECK(bTemp1)) return FALSE;
      bTemp2 = MvAniCopyCols(pMixedBitmap, R - s, pToBitmap, L, L + s, rc);
      break;
    }
    case QIMBA_SLIDE_RIGHT: {
      const int s = CalcShift(nCurFrame, R - L);
      bTemp1 = MvAniCopyCols(pMixedBitmap, L + s, pFromBitmap, L, R - s, rc);
      if (!MV_CHECK(bTemp1)) return FALSE;
      bTemp2 = MvAniCopyCols(pMixedBitmap, L, pToBitmap, R - s, R, rc);
      break;
    }
    default:
      MvWriteLogA(MV_LOG_ERROR, "CQimbaSliderAni::Play failed , direction %u is not valid", (unsigned)m_nDirection);
      return FALSE;
  }
  if (!MV_CHECK(bTemp2)) return FALSE;
  *lpPlayTime = m_nFrameLength;
  return TRUE;
}
