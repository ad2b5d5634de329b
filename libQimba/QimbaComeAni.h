// The come effect: the from image stays still and the to image slides in over it.
#pragma once

#include "QimbaWndAnimate.h"

class CQimbaComeAni : public CQimbaWndAnimate {
  QIMBA_DYNCREATE_BEGIN(CQimbaComeAni, CQimbaWndAnimate)

 public:
  CQimbaComeAni();
  virtual ~CQimbaComeAni();

  virtual BOOL Init(CQimbaXmlElem* pElem);
  virtual BOOL Play(CQimbaGenericBitmap* pMixedBitmap, CQimbaGenericBitmap* pFromBitmap,
                    CQimbaGenericBitmap* pToBitmap, int nCurFrame, int* lpPlayTime);
  // One of left, right, up, down, lr-mid and ud-mid.
  virtual void SetRandomParam();

  void SetFrameLength(int nFrameLength);
  int GetFrameLength() const { return m_nFrameLength; }
  // mid-lr and mid-ud are not drawn by this effect: they log and store right.
  void SetDirection(int nDirection);
  int GetDirection() const { return m_nDirection; }

 private:
  int m_nFrameLength;
  int m_nDirection;
};
QIMBA_DYNCREATE_END(CQimbaComeAni)
