// A framework window that runs modeless (the application's message loop
// serves it) or modal (DoModal pumps the thread's messages until EndDialog).
// Modal loops nest on the one thread.
#pragma once

#include <windows.h>

#include "QimbaCommon.h"
#include "RealWnd.h"

class CRealDlg : public CRealWnd {
  QIMBA_DYNCREATE_BEGIN(CRealDlg, CRealWnd)

 public:
  CRealDlg();
  virtual ~CRealDlg();

  // Runs the window modal and returns the result given to EndDialog (the
  // previous one, -1 at first, when the loop ended on WM_QUIT). The parent is
  // disabled while the loop runs; the window is destroyed before returning.
  virtual int DoModal(DWORD dwStyle, const RECT* lpRect, HWND hWndParent);
  // Called once the window exists and its run way is set.
  virtual void OnInitDialog() {}

  BOOL CreateModeless(DWORD dwStyle, const RECT* lpRect, HWND hWndParent);
  BOOL EndModeless();
  // Ends the modal loop of this window after the message being handled.
  BOOL EndDialog(int nResult);
  int GetDlgRunWay() const { return m_DlgRunWay; }

 protected:
  int m_nModalResult;
  BOOL m_bEndModal;
  int m_DlgRunWay;
};
QIMBA_DYNCREATE_END(CRealDlg)
