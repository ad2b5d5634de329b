/*
 * Keeps the colour, opacity and on/off state of a mix filter together: each setter stores all
 * three, and GetFilter hands colour and opacity out only while the filter is on. The colour sits
 * in a colour handle that takes either a plain value or a resource ID, and GetFilter asks that
 * handle for the actual colour at each call.
 */
#include "QimbaMixColorFilterCtrl.h"

#include "inner/MVDebug.h"

CQimbaMixColorFilterCtrl::CQimbaMixColorFilterCtrl(const CQimbaMixColorFilterCtrl& rhs)
    : m_Color(rhs.m_Color), m_nOpacity(rhs.m_nOpacity), m_bEnabled(rhs.m_bEnabled) {}

CQimbaMixColorFilterCtrl& CQimbaMixColorFilterCtrl::operator=(const CQimbaMixColorFilterCtrl& rhs) {
  if (this == &rhs) return *this;
  m_Color = rhs.m_Color;
  m_nOpacity = rhs.m_nOpacity;
  m_bEnabled = rhs.m_bEnabled;
  return *this;
}

void CQimbaMixColorFilterCtrl::SetFilter(BOOL bEnabled, COLORREF crColor, int nOpacity) {
  m_bEnabled = bEnabled;
  m_Color.SetColor(bEnabled ? crColor : QIMBA_MIXCOLOR_OFF);
  m_nOpacity = bEnabled ? nOpacity : -1;
}

void CQimbaMixColorFilterCtrl::SetFilterFromRes(BOOL bEnabled, const WCHAR* pMixColor, int nOpacity) {
  if (!MV_CHECK(NULL != pMixColor)) return;
  // The colour handle refuses an empty ID as a programming error of its own.
  if (!MV_CHECK(0 != pMixColor[0])) return;
  m_bEnabled = bEnabled;
  m_Color.SetColor(pMixColor);
  m_nOpacity = bEnabled ? nOpacity : -1;
}

BOOL CQimbaMixColorFilterCtrl::GetFilter(COLORREF* pColor, int* pOpacity) {
  if (!m_bEnabled) return FALSE;
  // Both pointers are tested before either is written, so one null pointer leaves the other output
  // untouched while the result still reports the filter as on.
  if (!MV_CHECK(NULL != pColor)) return m_bEnabled;
  if (!MV_CHECK(NULL != pOpacity)) return m_bEnabled;
  *pColor = m_Color.GetColor();
  *pOpacity = m_nOpacity;
  return m_bEnabled;
}
