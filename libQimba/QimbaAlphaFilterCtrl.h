// The alpha filter of a style: the layer is blended into the window with a
// constant opacity (0..255) while the filter is on.
#pragma once

#include <windows.h>

class CQimbaAlphaFilterCtrl {
 public:
  CQimbaAlphaFilterCtrl() : m_nOpacity(-1), m_bEnabled(FALSE) {}
  CQimbaAlphaFilterCtrl(const CQimbaAlphaFilterCtrl& rhs)
      : m_nOpacity(rhs.m_nOpacity), m_bEnabled(rhs.m_bEnabled) {}
  CQimbaAlphaFilterCtrl& operator=(const CQimbaAlphaFilterCtrl& rhs);
  ~CQimbaAlphaFilterCtrl() {}

  // An off filter keeps -1 as its opacity.
  void SetFilter(BOOL bEnabled, int nOpacity);
  // When on, *pOpacity receives the opacity; when off it is left alone.
  BOOL GetFilter(int* pOpacity) const;
  BOOL IsEnabled() const { return m_bEnabled; }

 private:
  int m_nOpacity;
  BOOL m_bEnabled;
};
