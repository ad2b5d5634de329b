/*
 * Runs a framework window either beside the application's own message loop or in a nested loop of
 * its own. Both ways create the window, record the run way and then call OnInitDialog, and each
 * has its own ending call, which checks the run way first. EndModeless destroys the window at
 * once, while EndDialog only stores a result and raises a flag, leaving DoModal to hide and
 * destroy the window.
 */
#include "RealDlg.h"

#include "QimbaSetup.h"
#include "inner/MVDebug.h"
#include "inner/MVGVar.h"
#include "inner/MVGlobalData.h"
#include "inner/MVLog.h"

CRealDlg::CRealDlg() : m_nModalResult(-1), m_bEndModal(FALSE), m_DlgRunWay(DLG_RUN_NONE) {}

CRealDlg::~CRealDlg() {}

BOOL CRealDlg::CreateModeless(DWORD dwStyle, const RECT* lpRect, HWND hWndParent) {
  if (!MV_CHECK(NULL != QimbaGetInstanceHandle())) return FALSE;
  BOOL bCreated = Create(dwStyle, lpRect, hWndParent);
  MV_ASSERT(bCreated);
  // Without a window there is nothing running.
  if (!bCreated) return FALSE;
  m_DlgRunWay = DLG_RUN_IN_MODELESS;
  OnInitDialog();
  return TRUE;
}

BOOL CRealDlg::EndModeless() {
  if (!MV_CHECK(DLG_RUN_IN_MODELESS == m_DlgRunWay)) return FALSE;
  if (!MV_CHECK(::IsWindow(m_hWnd))) return FALSE;
  ::DestroyWindow(m_hWnd);
  m_DlgRunWay = DLG_RUN_NONE;
  return TRUE;
}

BOOL CRealDlg::EndDialog(int nResult) {
  if (!MV_CHECK(DLG_RUN_IN_MODAL == m_DlgRunWay)) return FALSE;
  if (!MV_CHECK(::IsWindow(m_hWnd))) return FALSE;
  m_nModalResult = nResult;
  m_bEndModal = TRUE;
  // Wakes a GetMessageW that waits, so that the loop sees the flag.
  ::PostMessageW(m_hWnd, WM_NULL, 0, 0);
  // A second EndDialog now fails the first check, so the first result stands.
  m_DlgRunWay = DLG_RUN_NONE;
  return TRUE;
}

int CRealDlg::DoModal(DWORD dwStyle, const RECT* lpRect, HWND hWndParent) {
  if (NULL == MvGetGVar()->GetGlobalData()->GetInstanceHandle()) {
    MvWriteLogA(MV_LOG_ERROR,
                "%s::DoModal, QimbaGetInstanceHandle() return NULL, call QimbaInit first",
                "CRealDlg");
  }
  m_bEndModal = FALSE;

  BOOL bParentDisabled = FALSE;
  // Only a parent that was enabled is disabled and later given back; one that an outer modal loop
  // has disabled stays so.
  if (NULL != hWndParent && ::IsWindowEnabled(hWndParent)) {
    ::EnableWindow(hWndParent, FALSE);
    bParentDisabled = TRUE;
  }

  BOOL bCreated = Create(dwStyle, lpRect, hWndParent);
  MV_ASSERT(bCreated);
  if (!bCreated) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("call CRealWnd::Create failed, GetLastError is %d"),
                (int)GetLastError());
    // No window could ever end the loop: give the parent back and return.
    if (bParentDisabled) ::EnableWindow(hWndParent, TRUE);
    return -1;
  }

  m_DlgRunWay = DLG_RUN_IN_MODAL;
  OnInitDialog();

  // OnInitDialog may already have called EndDialog; then no message is waited for.
  if (!m_bEndModal) {
    MSG msg;
    for (;;) {
      BOOL bRet = ::GetMessageW(&msg, NULL, 0, 0);
      // 0 is WM_QUIT, which this loop consumes; -1 is an error.
      if (0 == bRet || -1 == bRet) break;
      if (!IsIgnoreMsg(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
      }
      // The flag belongs to this object, so ending a nested dialog does not end the loops around
      // it.
      if (m_bEndModal) break;
    }
  }

  // WM_DESTROY clears m_hWnd, so a window destroyed while the loop ran skips these steps.
  if (NULL != m_hWnd) {
    ::SetWindowPos(m_hWnd, NULL, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
  }
  // The parent is enabled before this window goes: Windows does not activate a disabled window and
  // would turn to another one.
  if (bParentDisabled) ::EnableWindow(hWndParent, TRUE);
  if (NULL != hWndParent && NULL != m_hWnd && ::GetActiveWindow() == m_hWnd) {
    ::SetActiveWindow(hWndParent);
  }
  if (NULL != m_hWnd) ::DestroyWindow(m_hWnd);
  // A loop ended by WM_QUIT leaves the window ended too.
  m_DlgRunWay = DLG_RUN_NONE;
  return m_nModalResult;
}
