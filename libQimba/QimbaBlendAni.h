// The blend effect: the to image fades in over the from image with a
// constant alpha that grows with the frame index.
#pragma once

#include "QimbaWndAnimate.h"

class CQimbaBlendAni : public CQimbaWndAnimate {
  QIMBA_DYNCREATE_BEGIN(CQimbaBlendAni, CQimbaWndAnimate)

 public:
  CQimbaBlendAni();
  virtual ~CQimbaBlendAni();

  virtual BOOL Init(CQimbaXmlElem* pElem);
  virtual BOOL Play(CQimbaGenericBitmap* pMixedBitmap, CQimbaGenericBitmap* pFromBitmap,
                    CQimbaGenericBitmap* pToBitmap, int nCurFrame, int* lpPlayTime);

  void SetFrameLength(int nFrameLength);
  int GetFrameLength() const { return m_nFrameLength; }

 private:
  int m_nFrameLength;
};
QIMBA_DYNCREATE_END(CQimbaBlendAni)
