// A colour held by a layer or style: either a colour ID, resolved through the
// colour cache at the first GetColor and given back when the handle changes or
// goes, or a colour value of its own. A missing colour is black.
#pragma once

#include <windows.h>

class CQimbaColor;

class CQimbaLoadColor {
 public:
  // Black.
  CQimbaLoadColor();
  explicit CQimbaLoadColor(const WCHAR* pColorID);
  explicit CQimbaLoadColor(COLORREF crColor);
  CQimbaLoadColor(const CQimbaLoadColor& rhs);
  CQimbaLoadColor& operator=(const CQimbaLoadColor& rhs);
  ~CQimbaLoadColor();

  // The same ID in any letter case keeps what is loaded.
  void SetColor(const WCHAR* pColorID);
  void SetColor(COLORREF crColor);
  // By ID the colour is fetched on first use; black (logged) while it is missing.
  COLORREF GetColor();
  // The solid brush of the colour in use, owned by its colour object.
  HBRUSH GetBrush();
  void Clean();
  void DoCopy(const CQimbaLoadColor& rhs);

  int GetKind() const;
  const WCHAR* GetResID() const;

 private:
  struct Data;
  Data* GetData() const;
  CQimbaColor* GetColorInUse();

  Data* m_pData;
};
