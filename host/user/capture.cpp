// Mouse capture: while a window holds it, every mouse message goes to it
// wherever the pointer is. A window that loses it gets WM_CAPTURECHANGED with
// the new holder (or null) in lParam.
#include <windows.h>

#include "window_manager.h"

using namespace qhost;

HWND SetCapture(HWND hWnd) {
  window_manager& m = wm();
  wm_lock lock(m.lock);
  window* p = check_window(hWnd);
  if (p == nullptr) return NULL;
  if (!is_my_window(p) || p->bDestroying) {
    SetLastError(ERROR_ACCESS_DENIED);
    return NULL;
  }
  const HWND hOld = find_window(m.hCapture) != nullptr ? m.hCapture : NULL;
  if (hOld == hWnd) return hOld;
  m.hCapture = hWnd;
  if (hOld != NULL) send_unlocked(lock, hOld, WM_CAPTURECHANGED, 0, (LPARAM)hWnd);
  return hOld;
}

BOOL ReleaseCapture(void) {
  window_manager& m = wm();
  wm_lock lock(m.lock);
  window* p = find_window(m.hCapture);
  if (p == nullptr || !is_my_window(p)) return TRUE;
  const HWND hOld = m.hCapture;
  m.hCapture = NULL;
  send_unlocked(lock, hOld, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture(void) {
  window_manager& m = wm();
  wm_lock lock(m.lock);
  window* p = find_window(m.hCapture);
  return p != nullptr && is_my_window(p) ? m.hCapture : NULL;
}
