// A static text or picture: a layer that reports presses, moves, releases and
// double taps to its notify layer. It takes no capture.
#pragma once

#include <windows.h>

#include "QimbaLayer.h"
#include "controls/DblClkDetector.h"

class CQimbaStatic : public CQimbaLayer {
  QIMBA_DYNCREATE_BEGIN(CQimbaStatic, CQimbaLayer)
 public:
  CQimbaStatic();
  ~CQimbaStatic() override;

  void OnLButtonDown(UINT nFlags, POINT pt) override;
  void OnLButtonUp(UINT nFlags, POINT pt) override;
  void OnLButtonDblClk(UINT nFlags, POINT pt) override;
  void OnMouseMove(UINT nFlags, POINT pt) override;

  BOOL IsPressed() const { return m_bPressed; }

 private:
  BOOL m_bPressed;
  CDblClkDetector m_DblClk;
};
QIMBA_DYNCREATE_END(CQimbaStatic)
