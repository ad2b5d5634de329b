// The barn-door effect: neither image moves; a growing band (or two) of the
// working rectangle shows the to image, the rest the from image, the edge
// travelling in one of eight directions.
#pragma once

#include "QimbaWndAnimate.h"

class CQimbaBarnAni : public CQimbaWndAnimate {
  QIMBA_DYNCREATE_BEGIN(CQimbaBarnAni, CQimbaWndAnimate)

 public:
  CQimbaBarnAni();
  virtual ~CQimbaBarnAni();

  virtual BOOL Init(CQimbaXmlElem* pElem);
  virtual BOOL Play(CQimbaGenericBitmap* pMixedBitmap, CQimbaGenericBitmap* pFromBitmap,
                    CQimbaGenericBitmap* pToBitmap, int nCurFrame, int* lpPlayTime);
  // Any of the eight directions.
  virtual void SetRandomParam();

  void SetFrameLength(int nFrameLength);
  int GetFrameLength() const { return m_nFrameLength; }
  // Stored unchecked; Play refuses a value outside the eight.
  void SetDirection(int nDirection) { m_nDirection = nDirection; }
  int GetDirection() const { return m_nDirection; }

 private:
  int m_nFrameLength;
  int m_nDirection;
};
QIMBA_DYNCREATE_END(CQimbaBarnAni)
