// The Init and Play that the barn-door, slide, come and go effects share.
#include "QimbaGenericBitmap.h"
#include "QimbaWndAnimate.h"
#include "inner/MVAniStrips.h"
#include "inner/MVDebug.h"
#include "inner/MVLog.h"

// The first step that fails ends the read, and the attributes after it stay unread. pElem is
// checked here, ahead of the base, so that the message carries the effect's own class name.
BOOL CQimbaWndAnimate::InitStripEffect(CQimbaXmlElem* pElem, const MvAniStripEffect& rEffect, int* pnDirection,
                                       int* pnFrameLength) {
  if (!MV_CHECK_IN(rEffect.pClassName, "Init", NULL != pElem)) return FALSE;
  // The qualified call runs the base's own version. A plain Init(pElem) is a virtual call and
  // would go to the effect's override, which could lead straight back here.
  if (!CQimbaWndAnimate::Init(pElem)) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("In %s::Init, CQimbaWndAnimate::Init return FALSE"), rEffect.pWideClassName);
    return FALSE;
  }
  if (!MvReadAniDirection(pElem, rEffect.pKeywords, rEffect.nKeywords, rEffect.pWideClassName, pnDirection))
    return FALSE;
  return MvReadAniFrameLength(pElem, rEffect.pWideClassName, pnFrameLength);
}

// *lpPlayTime is written only after the frame has been drawn, so a failed call leaves it as it
// was.
BOOL CQimbaWndAnimate::PlayStripEffect(const MvAniStripEffect& rEffect, int nDirection, int nFrameLength,
                                       CQimbaGenericBitmap* pMixedBitmap, CQimbaGenericBitmap* pFromBitmap,
                                       CQimbaGenericBitmap* pToBitmap, int nCurFrame, int* lpPlayTime) {
  const char* pClassName = rEffect.pClassName;
  if (!MV_CHECK_IN(pClassName, "Play", NULL != lpPlayTime)) return FALSE;
  if (!MV_CHECK_IN(pClassName, "Play", nCurFrame < GetFrameCount())) return FALSE;
  if (!MV_CHECK_IN(pClassName, "Play", nCurFrame >= 0)) return FALSE;
  RECT rc;
  if (!PreparePlay(pMixedBitmap, pFromBitmap, pToBitmap, pClassName, &rc)) return FALSE;

  // With 10 frames, frames 0 to 8 draw strips and frame 9 copies the whole to image, so the final
  // picture depends on neither the direction nor the shift.
  if (nCurFrame + 1 == GetFrameCount()) {
    if (!BltRect(pMixedBitmap, pToBitmap, &rc)) return FALSE;
  } else {
    const MvAniDirection* pDirection = MvFindAniDirection(rEffect, nDirection);
    if (NULL == pDirection) {
      MvWriteLogA(MV_LOG_ERROR, "%s::Play failed , direction %u is not valid", pClassName, (unsigned)nDirection);
      return FALSE;
    }
    const int s = CalcShift(nCurFrame, MvAniStripDistance(*pDirection, rc));
    if (!MvAniDrawStrips(pClassName, *pDirection, pMixedBitmap, pFromBitmap, pToBitmap, s, rc)) return FALSE;
  }
  *lpPlayTime = nFrameLength;
  return TRUE;
}
