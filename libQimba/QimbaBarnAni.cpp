/*
 * Describes a window transition as data: a keyword table for the configuration, and a table that
 * says for each of eight directions which strips of the from and to images make up a frame. One
 * constant record bundles both, and Init and Play hand it to the shared strip routines along with
 * this object's direction and frame length. Those two values are the only state the class adds, so
 * a frame depends on them, the three bitmaps and the frame index.
 */
#include "QimbaBarnAni.h"

#include "inner/MVAniStrips.h"
#include "inner/MVDebug.h"
#include "inner/MVLog.h"

namespace {

const MvAniKeyword kBarnKeywords[] = {
    {TEXT("up"), QIMBA_ANI_UP},         {TEXT("down"), QIMBA_ANI_DOWN},     {TEXT("left"), QIMBA_ANI_LEFT},
    {TEXT("right"), QIMBA_ANI_RIGHT},   {TEXT("lr-mid"), QIMBA_ANI_LR_MID}, {TEXT("mid-lr"), QIMBA_ANI_MID_LR},
    {TEXT("ud-mid"), QIMBA_ANI_UD_MID}, {TEXT("mid-ud"), QIMBA_ANI_MID_UD},
};

// Columns (rows for up, down and the ud ones) of the from image that stay,
// then those of the to image that show, each at its own place.
const MvAniDirection kBarnDirections[] = {
    {QIMBA_ANI_LEFT, "DrawLeft", FALSE, FALSE, 2,
     {{kAniFrom, kAniStart, kAniEndMinus, kAniStart},
      {kAniTo, kAniEndMinus, kAniEnd, kAniEndMinus}}},
    {QIMBA_ANI_RIGHT, "DrawRight", FALSE, FALSE, 2,
     {{kAniFrom, kAniStartPlus, kAniEnd, kAniStartPlus},
      {kAniTo, kAniStart, kAniStartPlus, kAniStart}}},
    {QIMBA_ANI_UP, "DrawUp", TRUE, FALSE, 2,
     {{kAniFrom, kAniStart, kAniEndMinus, kAniStart},
      {kAniTo, kAniEndMinus, kAniEnd, kAniEndMinus}}},
    {QIMBA_ANI_DOWN, "DrawDown", TRUE, FALSE, 2,
     {{kAniFrom, kAniStartPlus, kAniEnd, kAniStartPlus},
      {kAniTo, kAniStart, kAniStartPlus, kAniStart}}},
    {QIMBA_ANI_LR_MID, "DrawLR2Mid", FALSE, TRUE, 4,
     {{kAniFrom, kAniStartPlus, kAniMid, kAniStartPlus},
      {kAniFrom, kAniMid, kAniEndMinus, kAniMid},
      {kAniTo, kAniStart, kAniStartPlus, kAniStart},
      {kAniTo, kAniEndMinus, kAniEnd, kAniEndMinus}}},
    {QIMBA_ANI_MID_LR, "DrawMid2LR", FALSE, TRUE, 4,
     {{kAniFrom, kAniStart, kAniMidMinus, kAniStart},
      {kAniFrom, kAniMidPlus, kAniEnd, kAniMidPlus},
      {kAniTo, kAniMidMinus, kAniMid, kAniMidMinus},
      {kAniTo, kAniMid, kAniMidPlus, kAniMid}}},
    {QIMBA_ANI_UD_MID, "DrawUD2Mid", TRUE, TRUE, 4,
     {{kAniFrom, kAniStartPlus, kAniMid, kAniStartPlus},
      {kAniFrom, kAniMid, kAniEndMinus, kAniMid},
      {kAniTo, kAniStart, kAniStartPlus, kAniStart},
      {kAniTo, kAniEndMinus, kAniEnd, kAniEndMinus}}},
    {QIMBA_ANI_MID_UD, "DrawMID2UD", TRUE, TRUE, 4,
     {{kAniFrom, kAniStart, kAniMidMinus, kAniStart},
      {kAniFrom, kAniMidPlus, kAniEnd, kAniMidPlus},
      {kAniTo, kAniMidMinus, kAniMid, kAniMidMinus},
      {kAniTo, kAniMid, kAniMidPlus, kAniMid}}},
};

// A strip row gives the image, its first and end edge, and the place it is drawn; here place and
// first edge are equal, so pixels keep their position. In a rectangle 100 wide with a band of 30,
// right keeps from columns 30 to 100 and shows to columns 0 to 30. The counts come from sizeof, so
// a row added to either table is counted without another edit.
const MvAniStripEffect kBarnEffect = {
    "CQimbaBarnAni", TEXT("CQimbaBarnAni"),
    kBarnKeywords, sizeof(kBarnKeywords) / sizeof(kBarnKeywords[0]),
    kBarnDirections, sizeof(kBarnDirections) / sizeof(kBarnDirections[0]),
};

}  // namespace

CQimbaBarnAni::CQimbaBarnAni() : m_nFrameLength(33), m_nDirection(QIMBA_ANI_RIGHT) {}

CQimbaBarnAni::~CQimbaBarnAni() {}

BOOL CQimbaBarnAni::Init(CQimbaXmlElem* pElem) {
  return InitStripEffect(pElem, kBarnEffect, &m_nDirection, &m_nFrameLength);
}

void CQimbaBarnAni::SetFrameLength(int nFrameLength) {
  // A zero or negative length is refused and the former one stays in force.
  if (!MV_CHECK(nFrameLength > 0)) return;
  m_nFrameLength = nFrameLength;
}

// The mask leaves 0 to 7 and the 1 added makes it 1 to 8, so the direction constants must fill
// exactly that range: a rand() of 13 gives 5, then direction 6.
void CQimbaBarnAni::SetRandomParam() { SetDirection((rand() & 7) + 1); }

BOOL CQimbaBarnAni::Play(CQimbaGenericBitmap* pMixedBitmap, CQimbaGenericBitmap* pFromBitmap,
                         CQimbaGenericBitmap* pToBitmap, int nCurFrame, int* lpPlayTime) {
  return PlayStripEffect(kBarnEffect, m_nDirection, m_nFrameLength, pMixedBitmap, pFromBitmap, pToBitmap,
                         nCurFrame, lpPlayTime);
}
