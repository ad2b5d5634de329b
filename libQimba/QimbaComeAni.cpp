/*
 * Describes a sliding transition as tables of strips for six directions and passes them to the
 * shared strip routines through one constant record. Init fills the direction and frame length
 * from the element, the setters can replace them, and Play combines them with the table for the
 * requested frame. The two directions that open from the middle have neither a keyword nor a
 * drawing row here, so SetDirection keeps them out of the stored state.
 */
#include "QimbaComeAni.h"

#include "inner/MVAniStrips.h"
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

// The from image stays; the to image's leading strips come in at the edges.
const MvAniDirection kComeDirections[] = {
    {QIMBA_ANI_LEFT, "DrawLeft", FALSE, FALSE, 2,
     {{kAniFrom, kAniStart, kAniEndMinus, kAniStart},
      {kAniTo, kAniStart, kAniStartPlus, kAniEndMinus}}},
    {QIMBA_ANI_RIGHT, "DrawRight", FALSE, FALSE, 2,
     {{kAniFrom, kAniStartPlus, kAniEnd, kAniStartPlus},
      {kAniTo, kAniEndMinus, kAniEnd, kAniStart}}},
    {QIMBA_ANI_UP, "DrawUp", TRUE, FALSE, 2,
     {{kAniFrom, kAniStart, kAniEndMinus, kAniStart},
      {kAniTo, kAniStart, kAniStartPlus, kAniEndMinus}}},
    {QIMBA_ANI_DOWN, "DrawDown", TRUE, FALSE, 2,
     {{kAniFrom, kAniStartPlus, kAniEnd, kAniStartPlus},
      {kAniTo, kAniEndMinus, kAniEnd, kAniStart}}},
    {QIMBA_ANI_LR_MID, "DrawLR2Mid", FALSE, TRUE, 4,
     {{kAniFrom, kAniStartPlus, kAniMid, kAniStartPlus},
      {kAniFrom, kAniMid, kAniEndMinus, kAniMid},
      {kAniTo, kAniMidMinus, kAniMid, kAniStart},
      {kAniTo, kAniMid, kAniMidPlus, kAniEndMinus}}},
    {QIMBA_ANI_UD_MID, "DrawUD2Mid", TRUE, TRUE, 4,
     {{kAniFrom, kAniStartPlus, kAniMid, kAniStartPlus},
      {kAniFrom, kAniMid, kAniEndMinus, kAniMid},
      {kAniTo, kAniMidMinus, kAniMid, kAniStart},
      {kAniTo, kAniMid, kAniMidPlus, kAniEndMinus}}},
};

// Unlike the from strips, the to strips are drawn away from their own place, which makes the image
// slide. In a rectangle 100 wide with a band of 30, right leaves from columns 30 to 100 alone and
// draws to columns 70 to 100 at 0; left draws to columns 0 to 30 at 70.
const MvAniStripEffect kComeEffect = {
    "CQimbaComeAni", TEXT("CQimbaComeAni"),
    kComeKeywords, sizeof(kComeKeywords) / sizeof(kComeKeywords[0]),
    kComeDirections, sizeof(kComeDirections) / sizeof(kComeDirections[0]),
};

}  // namespace

CQimbaComeAni::CQimbaComeAni() : m_nFrameLength(33), m_nDirection(QIMBA_ANI_RIGHT) {}

CQimbaComeAni::~CQimbaComeAni() {}

BOOL CQimbaComeAni::Init(CQimbaXmlElem* pElem) {
  return InitStripEffect(pElem, kComeEffect, &m_nDirection, &m_nFrameLength);
}

void CQimbaComeAni::SetFrameLength(int nFrameLength) {
  if (!MV_CHECK(nFrameLength > 0)) return;
  m_nFrameLength = nFrameLength;
}

void CQimbaComeAni::SetDirection(int nDirection) {
  // Only these two values are replaced; another number without a drawing row is stored as it is.
  if (QIMBA_ANI_MID_LR == nDirection || QIMBA_ANI_MID_UD == nDirection) {
    MvWriteLogA(MV_LOG_ERROR, "%s::SetDirection, direction is ivalid, use default right", "CQimbaComeAni");
    nDirection = QIMBA_ANI_RIGHT;
  }
  m_nDirection = nDirection;
}

// The table is needed because the six usable directions are picked by index, not by value: a
// rand() of 14 gives index 2, which is QIMBA_ANI_UP. The remainder stays within 0 to 5, matching
// the table's size, so the two must change together.
void CQimbaComeAni::SetRandomParam() { SetDirection(kComeRandomDirections[rand() % 6]); }

BOOL CQimbaComeAni::Play(CQimbaGenericBitmap* pMixedBitmap, CQimbaGenericBitmap* pFromBitmap,
                         CQimbaGenericBitmap* pToBitmap, int nCurFrame, int* lpPlayTime) {
  return PlayStripEffect(kComeEffect, m_nDirection, m_nFrameLength, pMixedBitmap, pFromBitmap, pToBitmap,
                         nCurFrame, lpPlayTime);
}
