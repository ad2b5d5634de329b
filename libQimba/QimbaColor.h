// A shared colour of the colour cache: a COLORREF and the solid brush made
// from it on first use. The cache updates it in place on a skin change.
#pragma once

#include <windows.h>

class CQimbaColor {
 public:
  explicit CQimbaColor(COLORREF crColor = 0);
  // Copies take the colour only and make their own brush.
  CQimbaColor(const CQimbaColor& colorSrc);
  CQimbaColor& operator=(const CQimbaColor& colorSrc);
  virtual ~CQimbaColor();

  COLORREF GetColor() const;
  // A different colour drops the brush; the same colour changes nothing.
  void SetColor(COLORREF crColor);
  // Created with CreateSolidBrush on first use; owned by this object.
  HBRUSH GetBrush();

 private:
  struct Data;
  Data* GetData() const;
  void DeleteBrush();

  Data* m_pData;
};
