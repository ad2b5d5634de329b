/*
 * Holds two flags beside a colour handle, and the setters keep them consistent: giving a colour
 * also marks it present and not transparent. The flags do not erase the colour, so it survives a
 * spell of being transparent or switched off.
 */
#include "QimbaBgColorCtrl.h"

#include "inner/MVDebug.h"
#include "inner/MVLog.h"

CQimbaBgColorCtrl::CQimbaBgColorCtrl() : m_bHasBgColor(FALSE), m_bTransparent(FALSE) {}

CQimbaBgColorCtrl::CQimbaBgColorCtrl(const CQimbaBgColorCtrl& rhs)
    : m_bHasBgColor(FALSE), m_bTransparent(FALSE) {
  DoCopy(rhs);
}

CQimbaBgColorCtrl& CQimbaBgColorCtrl::operator=(const CQimbaBgColorCtrl& rhs) {
  if (this == &rhs) return *this;
  DoCopy(rhs);
  return *this;
}

void CQimbaBgColorCtrl::DoCopy(const CQimbaBgColorCtrl& rhs) {
  if (!MV_CHECK(this != &rhs)) return;
  m_bHasBgColor = rhs.m_bHasBgColor;
  m_bTransparent = rhs.m_bTransparent;
  m_Color = rhs.m_Color;
}

void CQimbaBgColorCtrl::SetTransparent(BOOL bTransparent) {
  // Set even when bTransparent is FALSE, so that call turns the stored colour back on.
  m_bHasBgColor = TRUE;
  m_bTransparent = bTransparent;
}

void CQimbaBgColorCtrl::SetColor(COLORREF crColor) {
  m_bHasBgColor = TRUE;
  m_bTransparent = FALSE;
  m_Color.SetColor(crColor);
}

void CQimbaBgColorCtrl::SetColor(const WCHAR* pColorID) {
  if (!MV_CHECK(NULL != pColorID)) return;
  // An empty ID is refused before the flags change, so the former background stays whole.
  if (!MV_CHECK(0 != pColorID[0])) return;
  m_bHasBgColor = TRUE;
  m_bTransparent = FALSE;
  m_Color.SetColor(pColorID);
}

COLORREF CQimbaBgColorCtrl::GetColor() {
  // Both tests only log; control still reaches the return below.
  if (!m_bHasBgColor)
    MvWriteLogW(MV_LOG_ERROR, TEXT("CQimbaBgColorCtrl::GetColor is useless when IsHasBgColor return FALSE"));
  if (m_bTransparent)
    MvWriteLogW(MV_LOG_ERROR, TEXT("CQimbaBgColorCtrl::GetColor is useless when IsTransparent return TRUE"));
  return m_Color.GetColor();
}
