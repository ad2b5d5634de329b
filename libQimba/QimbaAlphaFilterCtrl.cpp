/*
 * Keeps a switch and an opacity together, and hands the opacity out only while the switch is on.
 */
#include "QimbaAlphaFilterCtrl.h"

#include "inner/MVDebug.h"

CQimbaAlphaFilterCtrl& CQimbaAlphaFilterCtrl::operator=(const CQimbaAlphaFilterCtrl& rhs) {
  if (this == &rhs) return *this;
  m_nOpacity = rhs.m_nOpacity;
  m_bEnabled = rhs.m_bEnabled;
  return *this;
}

void CQimbaAlphaFilterCtrl::SetFilter(BOOL bEnabled, int nOpacity) {
  m_bEnabled = bEnabled;
  m_nOpacity = bEnabled ? nOpacity : -1;
}

BOOL CQimbaAlphaFilterCtrl::GetFilter(int* pOpacity) const {
  if (!m_bEnabled) return FALSE;
  // A null pointer is reported, yet the answer is still that the filter is on.
  if (!MV_CHECK(NULL != pOpacity)) return m_bEnabled;
  *pOpacity = m_nOpacity;
  return m_bEnabled;
}
