/*
 * Creates native windows of the framework's class and turns their messages into calls of the
 * object's On... handlers. Create passes the object along with the creation call, WindowProc then
 * picks a handler for each message it knows, and the rest go to the platform's default. The window
 * class, the list of live windows and the ignored messages are reached through the global object,
 * so all windows share them.
 */
#include "RealWnd.h"

#include "inner/MVDebug.h"
#include "inner/MVGVar.h"
#include "inner/MVGlobalData.h"
#include "inner/MVIgnoreMsg.h"
#include "inner/MVLog.h"
#include "inner/MVWndClassHelper.h"

namespace {

CMvWndClassHelper* WndClassHelper() { return MvGetGVar()->GetWndClassHelper(); }
CMvIgnoreMsg* IgnoreMsg() { return MvGetGVar()->GetIgnoreMsg(); }

// x is the sign-extended low word, y the arithmetic upper half.
POINT PointFromLParam(LPARAM lParam) {
  POINT pt;
  // While the mouse is captured, points left of or above the client area are negative: 0xFFFBFFF6
  // gives x = -10 and y = -5, where an unsigned low word would give 65526.
  pt.x = (LONG)(short)LOWORD(lParam);
  pt.y = ((LONG)lParam) >> 16;
  return pt;
}

}  // namespace

CRealWnd::CRealWnd() {}

CRealWnd::~CRealWnd() {
  // The derived parts of the object are already gone here, so their handlers take no part in this
  // destruction; destroying the window earlier lets them run.
  if (NULL != m_hWnd && ::IsWindow(m_hWnd)) {
    MvWriteLogW(MV_LOG_WARNING, TEXT("warning: call destroy window in destruct"));
    ::DestroyWindow(m_hWnd);
  }
}

BOOL CRealWnd::Create(DWORD dwStyle, const RECT* lpRect, HWND hWndParent) {
  if (!MV_CHECK(NULL != lpRect)) return FALSE;
  CMvWndClassHelper* pHelper = WndClassHelper();
  pHelper->RegisterClassOnce();
  HINSTANCE hInstance = MvGetGVar()->GetGlobalData()->GetInstanceHandle();
  // The new handle is not stored here: m_hWnd is set during WM_CREATE, before this call returns.
  HWND hWnd = ::CreateWindowExW(0, pHelper->GetClassName(), TEXT(""), dwStyle, lpRect->left,
                                lpRect->top, lpRect->right - lpRect->left,
                                lpRect->bottom - lpRect->top, hWndParent, NULL, hInstance, this);
  if (NULL == hWnd) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("CreateWindow failed, GetLastError is %d"), (int)GetLastError());
    return FALSE;
  }
  return TRUE;
}

BOOL CRealWnd::DestroyWindow() {
  MV_CHECK(::IsWindow(m_hWnd));
  return ::DestroyWindow(m_hWnd);
}

void CRealWnd::IgnoreMsgBeforeTime(DWORD dwTime) {
  // The posted message comes back to WindowProc, which calls OnCaptureChanged(NULL) as if the
  // capture had been lost.
  MV_CHECK(::IsWindow(m_hWnd));
  ::PostMessageW(m_hWnd, QIMBA_WM_IGNORE_MSG_BEFORE_TIME, 0, 0);
  IgnoreMsg()->AddHwndTime(m_hWnd, dwTime);
}

BOOL CRealWnd::AddIgnoreMsg(UINT nMsg) { return IgnoreMsg()->AddIgnoreMsg(nMsg); }

void CRealWnd::RemoveIgnoreMsg(UINT nMsg) { IgnoreMsg()->RemoveIgnoreMsg(nMsg); }

// DoModal asks this for each message it takes and drops those for which it is true.
BOOL CRealWnd::IsIgnoreMsg(const MSG* lpMsg) { return IgnoreMsg()->IsIgnoreMsg(lpMsg); }

void CRealWnd::InvalidateAllWindows() {
  CMvWndClassHelper* pHelper = WndClassHelper();
  MvPos pos = pHelper->GetStartPosition();
  while (NULL != pos) {
    HWND hWnd = NULL;
    CRealWnd* pWnd = NULL;
    // Moves pos on; the walk ends when it is null. The platform call that follows bypasses each
    // object's SetInvalidate switch.
    pHelper->GetNextWnd(pos, hWnd, pWnd);
    ::InvalidateRect(hWnd, NULL, TRUE);
  }
}

// The default handling destroys the window, so a close that does not reach it leaves the window
// open.
void CRealWnd::OnClose() { ::DefWindowProcW(m_hWnd, WM_CLOSE, 0, 0); }

LRESULT CRealWnd::DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  return ::DefWindowProcW(m_hWnd, nMsg, wParam, lParam);
}

LRESULT CRealWnd::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  switch (nMsg) {
    case WM_CREATE:
      ::DefWindowProcW(m_hWnd, nMsg, wParam, lParam);
      // A result of -1 makes CreateWindowExW destroy the window and return null, and Create then
      // fails.
      return OnCreate((LPCREATESTRUCTW)lParam);
    case WM_DESTROY:
      ::DefWindowProcW(m_hWnd, nMsg, wParam, lParam);
      // The handle is still needed to find the entry, and OnDestroy may use it as well, so it is
      // cleared last.
      WndClassHelper()->RemoveWnd(m_hWnd);
      OnDestroy();
      m_hWnd = NULL;
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint also validates the update region; without it WM_PAINT would keep coming.
      HDC hDC = ::BeginPaint(m_hWnd, &ps);
      OnPaint(hDC, ps.rcPaint);
      ::EndPaint(m_hWnd, &ps);
      return 0;
    }
    case WM_CLOSE:
      OnClose();
      return 0;
    case WM_ERASEBKGND:
      return OnEraseBkgnd((HDC)wParam);
    case WM_KEYDOWN:
      OnKeyDown((UINT)wParam, LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_KEYUP:
      OnKeyUp((UINT)wParam, LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_TIMER:
      OnTimer((UINT_PTR)wParam);
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove((UINT)wParam, PointFromLParam(lParam));
      return 0;
    case WM_LBUTTONDOWN:
      OnLButtonDown((UINT)wParam, PointFromLParam(lParam));
      return 0;
    case WM_LBUTTONUP:
      OnLButtonUp((UINT)wParam, PointFromLParam(lParam));
      return 0;
    case WM_LBUTTONDBLCLK:
      OnLButtonDblClk((UINT)wParam, PointFromLParam(lParam));
      return 0;
    case WM_CAPTURECHANGED:
      OnCaptureChanged((HWND)lParam);
      return 0;
    case QIMBA_WM_IGNORE_MSG_BEFORE_TIME:
      OnCaptureChanged(NULL);
      return 0;
    default:
      return DefWindowProc(nMsg, wParam, lParam);
  }
}
