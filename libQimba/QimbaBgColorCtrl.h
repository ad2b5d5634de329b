// The background colour of a style: none, transparent, or a colour (a value or
// a colour ID).
#pragma once

#include <windows.h>

#include "QimbaLoadColor.h"

class CQimbaBgColorCtrl {
 public:
  CQimbaBgColorCtrl();
  CQimbaBgColorCtrl(const CQimbaBgColorCtrl& rhs);
  CQimbaBgColorCtrl& operator=(const CQimbaBgColorCtrl& rhs);
  ~CQimbaBgColorCtrl() {}

  void DoCopy(const CQimbaBgColorCtrl& rhs);

  void SetHasBgColor(BOOL bHasBgColor) { m_bHasBgColor = bHasBgColor; }
  // Has a colour from now on; the colour itself stays.
  void SetTransparent(BOOL bTransparent);
  void SetColor(COLORREF crColor);
  void SetColor(const WCHAR* pColorID);
  BOOL IsHasBgColor() const { return m_bHasBgColor; }
  BOOL IsTransparent() const { return m_bTransparent; }
  // The colour is answered in every case; asking a holder without a colour, or
  // a transparent one, is logged as misuse.
  COLORREF GetColor();
  // The colour handle (its brush draws the background).
  CQimbaLoadColor* GetLoadColor() { return &m_Color; }

 private:
  BOOL m_bHasBgColor;
  BOOL m_bTransparent;
  CQimbaLoadColor m_Color;
};
