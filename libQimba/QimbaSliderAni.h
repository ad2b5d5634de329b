// The slide effect: both images move together; the from image leaves the
// working rectangle on one side while the to image enters from the other.
#pragma once

#include "QimbaWndAnimate.h"

// The slide's own numbering of its four directions (the way the images move).
#define QIMBA_SLIDE_UP 1
#define QIMBA_SLIDE_DOWN 2
#define QIMBA_SLIDE_LEFT 3
#define QIMBA_SLIDE_RIGHT 4

class CQimbaSliderAni : public CQimbaWndAnimate {
  QIMBA_DYNCREATE_BEGIN(CQimbaSliderAni, CQimbaWndAnimate)

 public:
  CQimbaSliderAni();
  virtual ~CQimbaSliderAni();

  virtual BOOL Init(CQimbaXmlElem* pElem);
  virtual BOOL Play(CQimbaGenericBitmap* pMixedBitmap, CQimbaGenericBitmap* pFromBitmap,
                    CQimbaGenericBitmap* pToBitmap, int nCurFrame, int* lpPlayTime);
  // Any of the four directions.
  virtual void SetRandomParam();

  void SetFrameLength(int nFrameLength);
  int GetFrameLength() const { return m_nFrameLength; }
  // Stored unchecked; Play refuses a value outside the four.
  void SetDirection(int nDirection) { m_nDirection = nDirection; }
  int GetDirection() const { return m_nDirection; }

 private:
  int m_nDirection;
  int m_nFrameLength;
};
QIMBA_DYNCREATE_END(CQimbaSliderAni)
