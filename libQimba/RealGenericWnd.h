// A thin wrapper around a native window handle. Every call first checks that
// the handle is a live window (a programming error otherwise); past a failed
// check the platform call is still made and its failure returned.
#pragma once

#include <windows.h>

#include "QimbaObject.h"

class CRealGenericWnd : public CQimbaObject {
  QIMBA_DYNAMIC_BEGIN(CRealGenericWnd, CQimbaObject)

 public:
  CRealGenericWnd();
  virtual ~CRealGenericWnd();

  BOOL UpdateWindow();
  DWORD GetStyle();
  DWORD GetExStyle();
  BOOL SetForegroundWindow();
  LRESULT SendMessage(UINT nMsg, WPARAM wParam, LPARAM lParam);
  BOOL PostMessage(UINT nMsg, WPARAM wParam, LPARAM lParam);
  BOOL MoveWindow(int x, int y, int cx, int cy, BOOL bRepaint = TRUE);
  BOOL MoveWindow(const RECT* lpRect, BOOL bRepaint = TRUE);
  BOOL SetWindowPos(HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
  // Does nothing while the invalidation switch is off.
  BOOL InvalidateRect(const RECT* lpRect, BOOL bErase = TRUE);
  UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpfnTimer = NULL);
  BOOL KillTimer(UINT_PTR nIDEvent);
  BOOL GetWindowRect(LPRECT lpRect);
  BOOL GetClientRect(LPRECT lpRect);
  BOOL ScreenToClient(LPPOINT lpPoint);
  // Both corners; left and right are swapped for a right-to-left layout.
  BOOL ScreenToClient(LPRECT lpRect);
  BOOL ShowWindow(int nCmdShow);
  BOOL EnableWindow(BOOL bEnable = TRUE);
  HWND GetParent();
  void SetRedraw(BOOL bRedraw = TRUE);
  HDC GetDC();
  HDC GetWindowDC();
  int ReleaseDC(HDC hDC);
  void SetWindowText(const WCHAR* lpszNew);
  // On hWndCenter, or with null on the parent (child windows) or the owner,
  // kept inside the parent's client area or the screen.
  BOOL CenterWindow(HWND hWndCenter = NULL);

  void SetInvalidate(BOOL bEnable) { m_bInvalidate = bEnable; }
  BOOL GetInvalidate() const { return m_bInvalidate; }

  // Null when there is no window. Written by the window procedure of the
  // framework's class on WM_CREATE and cleared on WM_DESTROY.
  HWND m_hWnd;

 private:
  BOOL m_bInvalidate;
};
QIMBA_DYNAMIC_END(CRealGenericWnd)

// Sets the text of a window only when it differs from the current one, so that
// redundant updates do not flicker.
void QimbaSetWindowText(HWND hWndCtrl, const WCHAR* lpszNew);
