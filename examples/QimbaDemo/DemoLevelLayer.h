// A layer class of the demo's own: a horizontal bar that fills as much of
// its width as its level says, in the skin's "highlight" colour, over the
// background its style gives.
#pragma once

#include <windows.h>

#include "QimbaLayer.h"
#include "QimbaLoadColor.h"

class CDemoLevelLayer : public CQimbaLayer {
  QIMBA_DYNCREATE_BEGIN(CDemoLevelLayer, CQimbaLayer)
 public:
  CDemoLevelLayer();
  ~CDemoLevelLayer() override;

  // nLevel of nMax (nMax > 0); outside 0..nMax it is clamped.
  void SetLevel(int nLevel, int nMax);
  int GetLevel() const { return m_nLevel; }
  void OnDraw(CQimbaGenericBitmap* pWndBitmap, RECT rcDraw) override;

 private:
  CQimbaLoadColor m_BarColor;
  int m_nLevel;
  int m_nMax;
};
QIMBA_DYNCREATE_END(CDemoLevelLayer)
