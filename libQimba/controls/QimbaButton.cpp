// The button's look transitions, its capture while pressed and its click.
#include "controls/QimbaButton.h"

#include "QimbaXmlElem.h"
#include "controls/ControlStyleName.h"

CQimbaButton::CQimbaButton() : m_bPressed(FALSE), m_nBtnState(BTN_STATE_NORMAL) {
  m_szStyle[0] = 0;
  m_szDownStyle[0] = 0;
  m_szFocusStyle[0] = 0;
}

CQimbaButton::~CQimbaButton() {}

BOOL CQimbaButton::SetProperties(CQimbaXmlElem* pCreateElem) {
  if (!CQimbaLayer::SetProperties(pCreateElem)) return FALSE;
  MvCopyStyleName(m_szStyle, pCreateElem->GetAttr(TEXT("style")));
  MvCopyStyleName(m_szDownStyle, pCreateElem->GetAttr(TEXT("down.style")));
  MvCopyStyleName(m_szFocusStyle, pCreateElem->GetAttr(TEXT("focus.style")));
  return TRUE;
}

BOOL CQimbaButton::ApplyStyle(const WCHAR* pStyleName) {
  if (0 == *pStyleName) return FALSE;
  SetStyle(pStyleName);
  return TRUE;
}

void CQimbaButton::SetBtnState(int nNewState) {
  switch (m_nBtnState) {
    case BTN_STATE_NORMAL:
      if (BTN_STATE_DOWN != nNewState) return;
      ApplyStyle(m_szDownStyle);
      break;
    case BTN_STATE_DOWN:
      if (BTN_STATE_NORMAL == nNewState) {
        ApplyStyle(m_szStyle);
      } else if (BTN_STATE_OUTSIDE == nNewState) {
        ApplyStyle(m_szFocusStyle);
      } else {
        return;
      }
      break;
    case BTN_STATE_OUTSIDE:
      if (BTN_STATE_NORMAL == nNewState) {
        ApplyStyle(m_szStyle);
      } else if (BTN_STATE_DOWN == nNewState) {
        // Back over the button without a pressed look: the normal one.
        if (!ApplyStyle(m_szDownStyle)) ApplyStyle(m_szStyle);
      } else {
        return;
      }
      break;
    default:
      return;
  }
  m_nBtnState = nNewState;
}

void CQimbaButton::OnLButtonDown(UINT nFlags, POINT pt) {
  (void)nFlags, (void)pt;
  // The capture first: taking it ends a press this button still holds (its
  // OnCaptureLost), and the new press must not be ended with it.
  SetCapture();
  m_bPressed = TRUE;
  SetBtnState(BTN_STATE_DOWN);
}

void CQimbaButton::OnMouseMove(UINT nFlags, POINT pt) {
  (void)nFlags;
  if (!m_bPressed) return;
  RECT rc;
  GetWindowRect(&rc);
  SetBtnState(::PtInRect(&rc, pt) ? BTN_STATE_DOWN : BTN_STATE_OUTSIDE);
}

void CQimbaButton::OnLButtonUp(UINT nFlags, POINT pt) {
  (void)nFlags;
  if (!m_bPressed) return;
  m_bPressed = FALSE;
  SetBtnState(BTN_STATE_NORMAL);
  ReleaseCapture();
  RECT rc;
  GetWindowRect(&rc);
  if (::PtInRect(&rc, pt)) GetNotifyLayer()->OnButtonClick(this);
}

void CQimbaButton::OnCaptureLost() {
  // A point outside every layer: the press ends without a click.
  POINT pt = {-65535, -65535};
  OnLButtonUp(0, pt);
}
