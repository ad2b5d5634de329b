// The go effect: the to image stays still and the from image slides out, uncovering it.
#pragma once

#include "QimbaWndAnimate.h"

class CQimbaGoAni : public CQimbaWndAnimate {
  QIMBA_DYNCREATE_BEGIN(CQimbaGoAni, CQimbaWndAnimate)

 public:
  CQimbaGoAni();
  virtual ~CQimbaGoAni();

  virtual BOOL Init(CQimbaXmlElem* pElem);
  virtual BOOL Play(CQimbaGenericBitmap* pMixedBitmap, CQimbaGenericBitmap* pFromBitmap,
                    CQimbaGenericBitmap* pToBitmap, int nCurFrame, int* lpPlayTime);
  // One of left, up, mid-lr and mid-ud.
  virtual void SetRandomParam();

  void SetFrameLength(int nFrameLength);
  int GetFrameLength() const { return m_nFrameLength; }
  // lr-mid and ud-mid are not drawn by this effect: they log and store right.
  void SetDirection(int nDirection);
  int GetDirection() const { return m_nDirection; }

 private:
  int m_nFrameLength;
  int m_nDirection;
};
QIMBA_DYNCREATE_END(CQimbaGoAni)
