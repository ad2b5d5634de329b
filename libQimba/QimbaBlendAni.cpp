/*
 * Draws each frame from scratch: the from image is copied into the mixed bitmap and the to image
 * is blended over it, except on the last frame, which is a plain copy of the to image.
 */
#include "QimbaBlendAni.h"

#include "QimbaGenericBitmap.h"
#include "inner/MVAniAttr.h"
#include "inner/MVDebug.h"
#include "inner/MVLog.h"

CQimbaBlendAni::CQimbaBlendAni() : m_nFrameLength(33) {}

CQimbaBlendAni::~CQimbaBlendAni() {}

BOOL CQimbaBlendAni::Init(CQimbaXmlElem* pElem) {
  if (!MV_CHECK(NULL != pElem)) return FALSE;
  if (!CQimbaWndAnimate::Init(pElem)) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("In CQimbaBlendAni::Init, CQimbaWndAnimate::Init return FALSE"));
    return FALSE;
  }
  return MvReadAniFrameLength(pElem, TEXT("CQimbaBlendAni"), &m_nFrameLength);
}

void CQimbaBlendAni::SetFrameLength(int nFrameLength) {
  if (!MV_CHECK(nFrameLength > 0)) return;
  m_nFrameLength = nFrameLength;
}

BOOL CQimbaBlendAni::Play(CQimbaGenericBitmap* pMixedBitmap, CQimbaGenericBitmap* pFromBitmap,
                          CQimbaGenericBitmap* pToBitmap, int nCurFrame, int* lpPlayTime) {
  if (!MV_CHECK(NULL != lpPlayTime)) return FALSE;
  if (!MV_CHECK(nCurFrame < GetFrameCount())) return FALSE;
  if (!MV_CHECK(nCurFrame >= 0)) return FALSE;
  RECT rc;
  if (!PreparePlay(pMixedBitmap, pFromBitmap, pToBitmap, "CQimbaBlendAni", &rc)) return FALSE;

  // The last frame is copied because the rounded alpha would stop short of 255. With 10 frames the
  // step is 255 / 10 = 25, so frame 0 has alpha 25, frame 8 has 225, and frame 9 would reach only
  // 250.
  if (nCurFrame + 1 == GetFrameCount()) {
    BltRect(pMixedBitmap, pToBitmap, &rc);
  } else {
    const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    pMixedBitmap->BitBlt(rc.left, rc.top, cx, cy, pFromBitmap, rc.left, rc.top, SRCCOPY);
    // Integer division first: with 256 frames or more every frame but the last shows the from image.
    const BYTE nAlpha = (BYTE)((255 / GetFrameCount()) * (nCurFrame + 1));
    // The zeros select source-over blending without per-pixel alpha, so nAlpha alone sets the mix.
    BLENDFUNCTION blend = {0, 0, nAlpha, 0};
    pMixedBitmap->AlphaBlend(rc.left, rc.top, cx, cy, pToBitmap, rc.left, rc.top, blend);
  }
  *lpPlayTime = m_nFrameLength;
  // The play time is written only on success; the failing returns above leave it untouched.
  return TRUE;
}
