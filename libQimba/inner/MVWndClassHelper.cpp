/*
 * Registers the window class and routes its messages to window objects. Creation passes the
 * CRealWnd pointer as the create parameter; WndProc takes it from WM_CREATE, stores it in the map
 * under the new handle, and finds it there for later messages. Entries stay until RemoveWnd is
 * called, as WndProc itself removes none.
 */
#include "inner/MVWndClassHelper.h"

#include "RealWnd.h"
#include "inner/MVDebug.h"
#include "inner/MVGVar.h"
#include "inner/MVGlobalData.h"
#include "inner/MVLog.h"

CMvWndClassHelper::CMvWndClassHelper()
    : m_bClassRegistered(FALSE), m_pClassName(TEXT("QimbaWnd")), m_WndMap(10) {}

CMvWndClassHelper::~CMvWndClassHelper() {}

BOOL CMvWndClassHelper::RegisterClassOnce() {
  if (m_bClassRegistered) return TRUE;
  // Read directly: a missing handle is reported here, not as a failed check.
  HINSTANCE hInstance = MvGetGVar()->GetGlobalData()->GetInstanceHandle();
  if (NULL == hInstance) {
    MvWriteLogW(MV_LOG_ERROR,
                TEXT("CMvWndClassHelper::RegisterClassOnce, QimbaGetInstanceHandle() return NULL, ")
                    TEXT("call QimbaInit first"));
  }

  WNDCLASSW wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = &CMvWndClassHelper::WndProc;
  wc.cbClsExtra = 0;
  wc.cbWndExtra = 0;
  wc.hInstance = hInstance;
  wc.hIcon = NULL;
  // With no class cursor, the system does not restore a pointer shape when the mouse moves over
  // the window.
  wc.hCursor = NULL;
  wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
  wc.lpszMenuName = NULL;
  wc.lpszClassName = m_pClassName;
  ATOM nAtom = RegisterClassW(&wc);
  MV_ASSERT(0 != nAtom);
  // A failed registration is tried again by the next Create.
  if (0 == nAtom) return FALSE;
  m_bClassRegistered = TRUE;
  return TRUE;
}

BOOL CMvWndClassHelper::AddWnd(HWND hWnd, CRealWnd* pWnd) { return m_WndMap.SetAt(hWnd, pWnd); }

BOOL CMvWndClassHelper::RemoveWnd(HWND hWnd) { return m_WndMap.RemoveKey(hWnd); }

CRealWnd* CMvWndClassHelper::FindWnd(HWND hWnd) const {
  CRealWnd* pWnd = NULL;
  if (!m_WndMap.Lookup(hWnd, pWnd)) return NULL;
  return pWnd;
}

void CMvWndClassHelper::GetNextWnd(MvPos& rPos, HWND& rhWnd, CRealWnd*& rpWnd) const {
  m_WndMap.GetNextAssoc(rPos, rhWnd, rpWnd);
}

LRESULT CALLBACK CMvWndClassHelper::WndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  CMvWndClassHelper* pHelper = MvGetGVar()->GetWndClassHelper();
  if (WM_CREATE == nMsg) {
    LPCREATESTRUCTW lpCreateStruct = (LPCREATESTRUCTW)lParam;
    CRealWnd* pWnd = (NULL != lpCreateStruct) ? (CRealWnd*)lpCreateStruct->lpCreateParams : NULL;
    // A window of this class made without an object (not through Create)
    // has nothing to bind to.
    if (NULL == pWnd) return DefWindowProcW(hWnd, nMsg, wParam, lParam);
    MV_ASSERT(NULL == pHelper->FindWnd(hWnd));
    // Returning -1 from WM_CREATE makes the system destroy the window, so creation fails instead
    // of leaving a window without its object.
    if (!pHelper->AddWnd(hWnd, pWnd)) return -1;
    // Set before the object sees WM_CREATE, so its handler can already use the handle.
    pWnd->m_hWnd = hWnd;
    return pWnd->WindowProc(nMsg, wParam, lParam);
  }
  // Messages sent before WM_CREATE, such as WM_NCCREATE, find no entry yet and get the default
  // handling, as do those that arrive after RemoveWnd.
  CRealWnd* pWnd = pHelper->FindWnd(hWnd);
  if (NULL != pWnd) return pWnd->WindowProc(nMsg, wParam, lParam);
  return DefWindowProcW(hWnd, nMsg, wParam, lParam);
}
