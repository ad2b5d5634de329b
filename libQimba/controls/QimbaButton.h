// A push button: a layer that shows its normal, pressed or held-outside style
// while a press lasts and tells its notify layer when it was clicked.
#pragma once

#include <windows.h>

#include "QimbaLayer.h"

#define BTN_STATE_NORMAL 1
#define BTN_STATE_DOWN 2
#define BTN_STATE_OUTSIDE 3

class CQimbaButton : public CQimbaLayer {
  QIMBA_DYNCREATE_BEGIN(CQimbaButton, CQimbaLayer)
 public:
  CQimbaButton();
  ~CQimbaButton() override;

  BOOL SetProperties(CQimbaXmlElem* pCreateElem) override;
  void OnCaptureLost() override;
  void OnLButtonDown(UINT nFlags, POINT pt) override;
  void OnLButtonUp(UINT nFlags, POINT pt) override;
  void OnMouseMove(UINT nFlags, POINT pt) override;

  void SetBtnState(int nNewState);
  int GetBtnState() const { return m_nBtnState; }
  BOOL IsPressed() const { return m_bPressed; }
  const WCHAR* GetNormalStyle() const { return m_szStyle; }
  const WCHAR* GetDownStyle() const { return m_szDownStyle; }
  const WCHAR* GetFocusStyle() const { return m_szFocusStyle; }

 private:
  // Applies a style name unless it is empty.
  BOOL ApplyStyle(const WCHAR* pStyleName);

  WCHAR m_szStyle[64];
  WCHAR m_szDownStyle[64];
  WCHAR m_szFocusStyle[64];
  BOOL m_bPressed;
  int m_nBtnState;
};
QIMBA_DYNCREATE_END(CQimbaButton)
