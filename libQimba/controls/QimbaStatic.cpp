// The static's reports to its notify layer.
#include "controls/QimbaStatic.h"

// The detector calls back into this layer's OnLButtonDblClk.
CQimbaStatic::CQimbaStatic() : m_bPressed(FALSE), m_DblClk(this) {}

CQimbaStatic::~CQimbaStatic() {}

void CQimbaStatic::OnLButtonDown(UINT nFlags, POINT pt) {
  m_bPressed = TRUE;
  // A press completing a double tap has already been reported as a double click, so it is not also
  // reported as a press; its release still is.
  if (m_DblClk.OnLButtonDown(nFlags, pt)) return;
  GetNotifyLayer()->OnStaticLButtonDown(this, nFlags, pt);
}

void CQimbaStatic::OnLButtonUp(UINT nFlags, POINT pt) {
  m_bPressed = FALSE;
  m_DblClk.OnLButtonUp();
  GetNotifyLayer()->OnStaticLButtonUp(this, nFlags, pt);
}

void CQimbaStatic::OnMouseMove(UINT nFlags, POINT pt) { GetNotifyLayer()->OnStaticMouseMove(this, nFlags, pt); }

void CQimbaStatic::OnLButtonDblClk(UINT nFlags, POINT pt) {
  GetNotifyLayer()->OnStaticLButtonDblClk(this, nFlags, pt);
}
