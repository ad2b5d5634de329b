/*
 * Describes the slide as constant tables and leaves the drawing to the shared strip code. Init
 * passes the keyword table and the addresses of the two settings to InitStripEffect, and Play
 * passes the direction table with the current settings to PlayStripEffect for one frame.
 */
#include "QimbaSliderAni.h"

#include "inner/MVAniStrips.h"
#include "inner/MVDebug.h"
#include "inner/MVLog.h"

namespace {

const MvAniKeyword kSlideKeywords[] = {
    {TEXT("up"), QIMBA_SLIDE_UP},
    {TEXT("down"), QIMBA_SLIDE_DOWN},
    {TEXT("left"), QIMBA_SLIDE_LEFT},
    {TEXT("right"), QIMBA_SLIDE_RIGHT},
};

// Both images move: the from image's rest moves out while the to image's
// leading strip comes in at the opposite edge. Failed copies name Play.
const MvAniDirection kSlideDirections[] = {
    {QIMBA_SLIDE_UP, "Play", TRUE, FALSE, 2,
     {{kAniFrom, kAniStartPlus, kAniEnd, kAniStart},
      {kAniTo, kAniStart, kAniStartPlus, kAniEndMinus}}},
    {QIMBA_SLIDE_DOWN, "Play", TRUE, FALSE, 2,
     {{kAniFrom, kAniStart, kAniEndMinus, kAniStartPlus},
      {kAniTo, kAniEndMinus, kAniEnd, kAniStart}}},
    {QIMBA_SLIDE_LEFT, "Play", FALSE, FALSE, 2,
     {{kAniFrom, kAniStartPlus, kAniEnd, kAniStart},
      {kAniTo, kAniStart, kAniStartPlus, kAniEndMinus}}},
    {QIMBA_SLIDE_RIGHT, "Play", FALSE, FALSE, 2,
     {{kAniFrom, kAniStart, kAniEndMinus, kAniStartPlus},
      {kAniTo, kAniEndMinus, kAniEnd, kAniStart}}},
};

// In the rows above the two strips together fill the working rectangle: for up, with a height of
// 100 and a shift of 30, from rows 30 to 99 land at row 0 and to rows 0 to 29 at row 70.
const MvAniStripEffect kSliderEffect = {
    "CQimbaSliderAni", TEXT("CQimbaSliderAni"),
    kSlideKeywords, sizeof(kSlideKeywords) / sizeof(kSlideKeywords[0]),
    kSlideDirections, sizeof(kSlideDirections) / sizeof(kSlideDirections[0]),
};

}  // namespace

CQimbaSliderAni::CQimbaSliderAni() : m_nDirection(QIMBA_SLIDE_RIGHT), m_nFrameLength(33) {}

CQimbaSliderAni::~CQimbaSliderAni() {}

BOOL CQimbaSliderAni::Init(CQimbaXmlElem* pElem) {
  return InitStripEffect(pElem, kSliderEffect, &m_nDirection, &m_nFrameLength);
}

void CQimbaSliderAni::SetFrameLength(int nFrameLength) {
  // A refused length leaves the previous one in force.
  if (!MV_CHECK(nFrameLength > 0)) return;
  m_nFrameLength = nFrameLength;
}

// The mask gives 0 to 3 and the addition 1 to 4, which are just the QIMBA_SLIDE_ values;
// renumbering them would break this.
void CQimbaSliderAni::SetRandomParam() { SetDirection((rand() & 3) + 1); }

BOOL CQimbaSliderAni::Play(CQimbaGenericBitmap* pMixedBitmap, CQimbaGenericBitmap* pFromBitmap,
                           CQimbaGenericBitmap* pToBitmap, int nCurFrame, int* lpPlayTime) {
  return PlayStripEffect(kSliderEffect, m_nDirection, m_nFrameLength, pMixedBitmap, pFromBitmap, pToBitmap,
                         nCurFrame, lpPlayTime);
}
