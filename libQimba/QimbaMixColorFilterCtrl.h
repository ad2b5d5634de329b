// The colour-mixing filter of a style: once the layer is drawn, its rectangle
// is mixed with a colour (a value or a colour ID) at an opacity of 0..255
// while the filter is on.
#pragma once

#include <windows.h>

#include "QimbaLoadColor.h"

// The mix colour an off filter keeps.
#define QIMBA_MIXCOLOR_OFF ((COLORREF)0xFFFFFFFF)

class CQimbaMixColorFilterCtrl {
 public:
  CQimbaMixColorFilterCtrl() : m_nOpacity(-1), m_bEnabled(FALSE) {}
  CQimbaMixColorFilterCtrl(const CQimbaMixColorFilterCtrl& rhs);
  CQimbaMixColorFilterCtrl& operator=(const CQimbaMixColorFilterCtrl& rhs);
  ~CQimbaMixColorFilterCtrl() {}

  // An off filter keeps 0xFFFFFFFF as its colour and -1 as its opacity.
  void SetFilter(BOOL bEnabled, COLORREF crColor, int nOpacity);
  // The colour refers to pMixColor whether or not the filter is on.
  void SetFilterFromRes(BOOL bEnabled, const WCHAR* pMixColor, int nOpacity);
  // When on, *pColor and *pOpacity receive the colour and opacity; when off
  // both are left alone.
  BOOL GetFilter(COLORREF* pColor, int* pOpacity);
  BOOL IsEnabled() const { return m_bEnabled; }
  CQimbaLoadColor* GetLoadColor() { return &m_Color; }

 private:
  CQimbaLoadColor m_Color;
  int m_nOpacity;
  BOOL m_bEnabled;
};
