/*
 * Supplies the settings of one window animation and leaves the drawing to the shared strip code.
 * The keyword and direction tables are bundled in kGoEffect, which both Init and Play pass on. The
 * object holds just a direction and a frame length: Init or the setters change them, and Play
 * reads them at each call.
 */
#include "QimbaGoAni.h"

#include "inner/MVAniStrips.h"
#include "inner/MVDebug.h"
#include "inner/MVLog.h"

namespace {

// The six words match the six rows of kGoDirections; lr-mid and ud-mid have neither a word nor a
// row.
const MvAniKeyword kGoKeywords[] = {
    {TEXT("up"), QIMBA_ANI_UP},         {TEXT("down"), QIMBA_ANI_DOWN},     {TEXT("left"), QIMBA_ANI_LEFT},
    {TEXT("right"), QIMBA_ANI_RIGHT},   {TEXT("mid-lr"), QIMBA_ANI_MID_LR}, {TEXT("mid-ud"), QIMBA_ANI_MID_UD},
};

// The from image's strips move out; the to image stays where it is.
const MvAniDirection kGoDirections[] = {
    {QIMBA_ANI_LEFT, "DrawLeft", FALSE, FALSE, 2,
     {{kAniFrom, kAniStartPlus, kAniEnd, kAniStart},
      {kAniTo, kAniEndMinus, kAniEnd, kAniEndMinus}}},
    {QIMBA_ANI_RIGHT, "DrawRight", FALSE, FALSE, 2,
     {{kAniFrom, kAniStart, kAniEndMinus, kAniStartPlus},
      {kAniTo, kAniStart, kAniStartPlus, kAniStart}}},
    {QIMBA_ANI_UP, "DrawUp", TRUE, FALSE, 2,
     {{kAniFrom, kAniStartPlus, kAniEnd, kAniStart},
      {kAniTo, kAniEndMinus, kAniEnd, kAniEndMinus}}},
    {QIMBA_ANI_DOWN, "DrawDown", TRUE, FALSE, 2,
     {{kAniFrom, kAniStart, kAniEndMinus, kAniStartPlus},
      {kAniTo, kAniStart, kAniStartPlus, kAniStart}}},
    {QIMBA_ANI_MID_LR, "DrawMid2LR", FALSE, TRUE, 4,
     {{kAniFrom, kAniStartPlus, kAniMid, kAniStart},
      {kAniFrom, kAniMid, kAniEndMinus, kAniMidPlus},
      {kAniTo, kAniMidMinus, kAniMid, kAniMidMinus},
      {kAniTo, kAniMid, kAniMidPlus, kAniMid}}},
    {QIMBA_ANI_MID_UD, "DrawMID2UD", TRUE, TRUE, 4,
     {{kAniFrom, kAniStartPlus, kAniMid, kAniStart},
      {kAniFrom, kAniMid, kAniEndMinus, kAniMidPlus},
      {kAniTo, kAniMidMinus, kAniMid, kAniMidMinus},
      {kAniTo, kAniMid, kAniMidPlus, kAniMid}}},
};

// The counts come from sizeof, so a row added to either table is taken in without another edit
// here.
const MvAniStripEffect kGoEffect = {
    "CQimbaGoAni", TEXT("CQimbaGoAni"),
    kGoKeywords, sizeof(kGoKeywords) / sizeof(kGoKeywords[0]),
    kGoDirections, sizeof(kGoDirections) / sizeof(kGoDirections[0]),
};

}  // namespace

CQimbaGoAni::CQimbaGoAni() : m_nFrameLength(33), m_nDirection(QIMBA_ANI_RIGHT) {}

CQimbaGoAni::~CQimbaGoAni() {}

// InitStripEffect gets the addresses of both fields, so what it stores does not pass through
// SetDirection or SetFrameLength.
BOOL CQimbaGoAni::Init(CQimbaXmlElem* pElem) {
  return InitStripEffect(pElem, kGoEffect, &m_nDirection, &m_nFrameLength);
}

void CQimbaGoAni::SetFrameLength(int nFrameLength) {
  // Zero or a negative length is refused and the earlier value stays.
  if (!MV_CHECK(nFrameLength > 0)) return;
  m_nFrameLength = nFrameLength;
}

void CQimbaGoAni::SetDirection(int nDirection) {
  // These two have no strips in kGoDirections, so right replaces them; other values are stored as
  // given.
  if (QIMBA_ANI_LR_MID == nDirection || QIMBA_ANI_UD_MID == nDirection) {
    MvWriteLogA(MV_LOG_ERROR, "%s::SetDirection, direction is ivalid, use default right", "CQimbaGoAni");
    nDirection = QIMBA_ANI_RIGHT;
  }
  m_nDirection = nDirection;
}

// The mask keeps bits 1 and 2 of the random number: 13 (binary 1101) gives 4, which is mid-lr.
void CQimbaGoAni::SetRandomParam() {
  // rand() & 6 gives 0, 2, 4 or 6.
  switch (rand() & 6) {
    case 0: SetDirection(QIMBA_ANI_LEFT); break;
    case 2: SetDirection(QIMBA_ANI_UP); break;
    case 4: SetDirection(QIMBA_ANI_MID_LR); break;
    default: SetDirection(QIMBA_ANI_MID_UD); break;
  }
}

BOOL CQimbaGoAni::Play(CQimbaGenericBitmap* pMixedBitmap, CQimbaGenericBitmap* pFromBitmap,
                       CQimbaGenericBitmap* pToBitmap, int nCurFrame, int* lpPlayTime) {
  return PlayStripEffect(kGoEffect, m_nDirection, m_nFrameLength, pMixedBitmap, pFromBitmap, pToBitmap,
                         nCurFrame, lpPlayTime);
}
