/*
 * Holds a text rectangle and DrawTextW flags as plain values, so copies are independent of each
 * other.
 */
#include "QimbaDrawTextCtrl.h"

#include "inner/MVDebug.h"
#include "inner/MVGeometry.h"

CQimbaDrawTextCtrl::CQimbaDrawTextCtrl() : m_nFormat(QIMBA_DRAWTEXT_DEFAULT_FORMAT) {
  // Until SetRect is called the rectangle is the unbounded one, which stands for the whole layer.
  SetRectLarge(&m_rcText);
}

CQimbaDrawTextCtrl::CQimbaDrawTextCtrl(const CQimbaDrawTextCtrl& rhs)
    : m_rcText(rhs.m_rcText), m_nFormat(rhs.m_nFormat) {}

CQimbaDrawTextCtrl& CQimbaDrawTextCtrl::operator=(const CQimbaDrawTextCtrl& rhs) {
  if (this == &rhs) return *this;
  m_rcText = rhs.m_rcText;
  m_nFormat = rhs.m_nFormat;
  return *this;
}

void CQimbaDrawTextCtrl::SetRect(const RECT* lpRect) {
  // A null pointer leaves the rectangle as it was.
  if (!MV_CHECK(NULL != lpRect)) return;
  m_rcText = *lpRect;
}

void CQimbaDrawTextCtrl::GetRect(LPRECT lpRect) const {
  if (!MV_CHECK(NULL != lpRect)) return;
  *lpRect = m_rcText;
}
