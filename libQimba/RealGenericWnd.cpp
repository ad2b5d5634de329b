/*
 * Forwards requests to the platform for the window in m_hWnd, refusing null where a caller's
 * rectangle or point must be read or written. Some calls add work of their own: invalidation can
 * be switched off per object, rectangles are put right for mirrored windows, a centred position is
 * computed, and a text is compared before it is set. Nothing here creates or destroys a window;
 * the handle starts null and is filled in from outside.
 */
#include "RealGenericWnd.h"

#include "inner/MVDebug.h"

// The answer of a window asked which window to centre on.
#define MV_WM_QUERYCENTERWND 0x036B

CRealGenericWnd::CRealGenericWnd() : m_hWnd(NULL), m_bInvalidate(TRUE) {}

CRealGenericWnd::~CRealGenericWnd() {}

BOOL CRealGenericWnd::UpdateWindow() {
  MV_CHECK(::IsWindow(m_hWnd));
  return ::UpdateWindow(m_hWnd);
}

DWORD CRealGenericWnd::GetStyle() {
  MV_CHECK(::IsWindow(m_hWnd));
  return (DWORD)::GetWindowLongW(m_hWnd, GWL_STYLE);
}

DWORD CRealGenericWnd::GetExStyle() {
  MV_CHECK(::IsWindow(m_hWnd));
  return (DWORD)::GetWindowLongW(m_hWnd, GWL_EXSTYLE);
}

BOOL CRealGenericWnd::SetForegroundWindow() {
  MV_CHECK(::IsWindow(m_hWnd));
  return ::SetForegroundWindow(m_hWnd);
}

LRESULT CRealGenericWnd::SendMessage(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  MV_CHECK(::IsWindow(m_hWnd));
  return ::SendMessageW(m_hWnd, nMsg, wParam, lParam);
}

BOOL CRealGenericWnd::PostMessage(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  MV_CHECK(::IsWindow(m_hWnd));
  return ::PostMessageW(m_hWnd, nMsg, wParam, lParam);
}

BOOL CRealGenericWnd::MoveWindow(int x, int y, int cx, int cy, BOOL bRepaint) {
  MV_CHECK(::IsWindow(m_hWnd));
  return ::MoveWindow(m_hWnd, x, y, cx, cy, bRepaint);
}

BOOL CRealGenericWnd::MoveWindow(const RECT* lpRect, BOOL bRepaint) {
  if (!MV_CHECK(NULL != lpRect)) return FALSE;
  // The platform wants a size, not edges: {10, 20, 110, 70} becomes position 10, 20 with width 100
  // and height 50.
  return MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left,
                    lpRect->bottom - lpRect->top, bRepaint);
}

BOOL CRealGenericWnd::SetWindowPos(HWND hWndInsertAfter, int x, int y, int cx, int cy,
                                   UINT nFlags) {
  MV_CHECK(::IsWindow(m_hWnd));
  return ::SetWindowPos(m_hWnd, hWndInsertAfter, x, y, cx, cy, nFlags);
}

BOOL CRealGenericWnd::InvalidateRect(const RECT* lpRect, BOOL bErase) {
  MV_CHECK(::IsWindow(m_hWnd));
  // A suppressed request still reports success, and it is not remembered: turning the switch on
  // again repaints nothing by itself.
  if (!m_bInvalidate) return TRUE;
  return ::InvalidateRect(m_hWnd, lpRect, bErase);
}

UINT_PTR CRealGenericWnd::SetTimer(UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpfnTimer) {
  MV_CHECK(::IsWindow(m_hWnd));
  // Without a callback the timer arrives as WM_TIMER. Using an ID that already runs on this window
  // replaces that timer.
  return ::SetTimer(m_hWnd, nIDEvent, uElapse, lpfnTimer);
}

BOOL CRealGenericWnd::KillTimer(UINT_PTR nIDEvent) {
  MV_CHECK(::IsWindow(m_hWnd));
  return ::KillTimer(m_hWnd, nIDEvent);
}

BOOL CRealGenericWnd::GetWindowRect(LPRECT lpRect) {
  MV_CHECK(::IsWindow(m_hWnd));
  if (!MV_CHECK(NULL != lpRect)) return FALSE;
  return ::GetWindowRect(m_hWnd, lpRect);
}

BOOL CRealGenericWnd::GetClientRect(LPRECT lpRect) {
  MV_CHECK(::IsWindow(m_hWnd));
  if (!MV_CHECK(NULL != lpRect)) return FALSE;
  return ::GetClientRect(m_hWnd, lpRect);
}

BOOL CRealGenericWnd::ScreenToClient(LPPOINT lpPoint) {
  MV_CHECK(::IsWindow(m_hWnd));
  if (!MV_CHECK(NULL != lpPoint)) return FALSE;
  return ::ScreenToClient(m_hWnd, lpPoint);
}

BOOL CRealGenericWnd::ScreenToClient(LPRECT lpRect) {
  MV_CHECK(::IsWindow(m_hWnd));
  if (!MV_CHECK(NULL != lpRect)) return FALSE;
  BOOL bTopLeft = ::ScreenToClient(m_hWnd, (LPPOINT)&lpRect->left);
  BOOL bBottomRight = ::ScreenToClient(m_hWnd, (LPPOINT)&lpRect->right);
  // In a mirrored window client x grows from the right edge to the left. With a client area 200
  // wide, screen edges 20 and 70 from its left side become 180 and 130, so they are swapped to
  // keep left below right.
  if (::GetWindowLongW(m_hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) {
    LONG nLeft = lpRect->left;
    lpRect->left = lpRect->right;
    lpRect->right = nLeft;
  }
  return bTopLeft && bBottomRight;
}

BOOL CRealGenericWnd::ShowWindow(int nCmdShow) {
  MV_CHECK(::IsWindow(m_hWnd));
  // The result tells whether the window was visible before, not whether the call succeeded.
  return ::ShowWindow(m_hWnd, nCmdShow);
}

BOOL CRealGenericWnd::EnableWindow(BOOL bEnable) {
  MV_CHECK(::IsWindow(m_hWnd));
  // The result is nonzero when the window was disabled before the call.
  return ::EnableWindow(m_hWnd, bEnable);
}

HWND CRealGenericWnd::GetParent() {
  MV_CHECK(::IsWindow(m_hWnd));
  return ::GetParent(m_hWnd);
}

// Turning redraw on again does not repaint; the caller has to invalidate what changed in the
// meantime.
void CRealGenericWnd::SetRedraw(BOOL bRedraw) {
  MV_CHECK(::IsWindow(m_hWnd));
  ::SendMessageW(m_hWnd, WM_SETREDRAW, (WPARAM)bRedraw, 0);
}

// The caller gives the context back through ReleaseDC, as it does one from GetWindowDC.
HDC CRealGenericWnd::GetDC() {
  MV_CHECK(::IsWindow(m_hWnd));
  return ::GetDC(m_hWnd);
}

HDC CRealGenericWnd::GetWindowDC() {
  MV_CHECK(::IsWindow(m_hWnd));
  return ::GetWindowDC(m_hWnd);
}

int CRealGenericWnd::ReleaseDC(HDC hDC) {
  MV_CHECK(::IsWindow(m_hWnd));
  return ::ReleaseDC(m_hWnd, hDC);
}

void CRealGenericWnd::SetWindowText(const WCHAR* lpszNew) {
  MV_CHECK(::IsWindow(m_hWnd));
  QimbaSetWindowText(m_hWnd, lpszNew);
}

BOOL CRealGenericWnd::CenterWindow(HWND hWndCenter) {
  MV_CHECK(::IsWindow(m_hWnd));
  DWORD dwStyle = (DWORD)::GetWindowLongW(m_hWnd, GWL_STYLE);
  BOOL bChild = 0 != (dwStyle & WS_CHILD);
  if (NULL == hWndCenter) {
    // Without a given window, the parent or owner is asked by message for a better one; an answer
    // of zero keeps the parent or owner itself.
    hWndCenter = bChild ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
    if (NULL != hWndCenter) {
      HWND hWndAsked = (HWND)::SendMessageW(hWndCenter, MV_WM_QUERYCENTERWND, 0, 0);
      if (NULL != hWndAsked) hWndCenter = hWndAsked;
    }
  }

  RECT rcDlg = {0, 0, 0, 0};
  ::GetWindowRect(m_hWnd, &rcDlg);
  RECT rcArea = {0, 0, 0, 0};
  RECT rcCenter = {0, 0, 0, 0};
  if (!bChild) {
    // A hidden window is no use to centre on, so the screen takes its place. The bounds for a
    // top-level window are those of the primary monitor, whose origin is 0, 0.
    if (NULL != hWndCenter && 0 == (::GetWindowLongW(hWndCenter, GWL_STYLE) & WS_VISIBLE)) {
      hWndCenter = NULL;
    }
    ::SetRect(&rcArea, 0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    if (NULL == hWndCenter) {
      rcCenter = rcArea;
    } else {
      ::GetWindowRect(hWndCenter, &rcCenter);
    }
  } else {
    // A child is positioned in its parent's client coordinates, so both rectangles must be in
    // them. The mapping changes nothing when the centre window is the parent itself.
    HWND hWndParent = ::GetParent(m_hWnd);
    MV_CHECK(::IsWindow(hWndParent));
    ::GetClientRect(hWndParent, &rcArea);
    MV_CHECK(::IsWindow(hWndCenter));
    ::GetClientRect(hWndCenter, &rcCenter);
    ::MapWindowPoints(hWndCenter, hWndParent, (LPPOINT)&rcCenter, 2);
  }

  int nWidth = rcDlg.right - rcDlg.left;
  int nHeight = rcDlg.bottom - rcDlg.top;
  // With a centre from 700 to 1000 and a width of 300, x is 850 - 150 = 700. In an area ending at
  // 900 the right edge would be at 1000, so x is pulled back to 600.
  int x = (rcCenter.left + rcCenter.right) / 2 - nWidth / 2;
  int y = (rcCenter.top + rcCenter.bottom) / 2 - nHeight / 2;
  // This test comes first, so a window that sticks out on both sides is aligned to the left edge;
  // the same holds for the top below.
  if (x < rcArea.left) {
    x = rcArea.left;
  } else if (x + nWidth > rcArea.right) {
    x = rcArea.right - nWidth;
  }
  if (y < rcArea.top) {
    y = rcArea.top;
  } else if (y + nHeight > rcArea.bottom) {
    y = rcArea.bottom - nHeight;
  }
  // The -1 sizes are ignored because of SWP_NOSIZE.
  return ::SetWindowPos(m_hWnd, NULL, x, y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void QimbaSetWindowText(HWND hWndCtrl, const WCHAR* lpszNew) {
  if (!MV_CHECK(NULL != hWndCtrl)) return;
  if (!MV_CHECK(NULL != lpszNew)) return;
  const int nCurMax = 256;
  int nNewLen = (int)wcslen(lpszNew);
  // Longer texts are set without comparing. One of exactly 256 units is set too: the buffer takes
  // at most 255 and a terminator, so the lengths differ.
  if (nNewLen > nCurMax) {
    ::SetWindowTextW(hWndCtrl, lpszNew);
    return;
  }
  WCHAR szCur[nCurMax];
  // Keeps the buffer a valid empty string for the compare below if reading the text fails.
  szCur[0] = 0;
  int nCurLen = ::GetWindowTextW(hWndCtrl, szCur, nCurMax);
  // The lengths are compared first, so the strings are looked at only when those agree.
  if (nCurLen != nNewLen || 0 != lstrcmpW(szCur, lpszNew)) ::SetWindowTextW(hWndCtrl, lpszNew);
}
