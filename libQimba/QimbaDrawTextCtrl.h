// Where and how a layer's text is placed: the text rectangle in layer client
// coordinates (the unbounded rectangle stands for the whole layer) and the
// DrawTextW format flags.
#pragma once

#include <windows.h>

// DT_SINGLELINE | DT_VCENTER | DT_CENTER: one line, centred both ways.
#define QIMBA_DRAWTEXT_DEFAULT_FORMAT 0x25u

class CQimbaDrawTextCtrl {
 public:
  CQimbaDrawTextCtrl();
  CQimbaDrawTextCtrl(const CQimbaDrawTextCtrl& rhs);
  CQimbaDrawTextCtrl& operator=(const CQimbaDrawTextCtrl& rhs);
  ~CQimbaDrawTextCtrl() {}

  void SetRect(const RECT* lpRect);
  void GetRect(LPRECT lpRect) const;
  void SetFormat(UINT nFormat) { m_nFormat = nFormat; }
  UINT GetFormat() const { return m_nFormat; }

 private:
  RECT m_rcText;
  UINT m_nFormat;
};
