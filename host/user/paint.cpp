// Invalidation and painting. Each window keeps an update region; WM_PAINT is
// made from it when the queue has nothing but timers left, and is not taken
// off the queue: it comes back until the region is validated (BeginPaint,
// ValidateRect), as in Win32.
#include <windows.h>

#include "window_manager.h"

namespace qhost {

namespace {

bool wants_paint(const window* p, const message_queue& q, HWND hFilter) {
  return p->pQueue == &q && !p->update.empty() && !p->bNoRedraw && !p->bDestroying &&
         filter_window(p->hWnd, hFilter) && really_visible(p);
}

// Parents before their children, windows above before those below.
HWND find_paint(const std::vector<HWND>& list, const message_queue& q, HWND hFilter) {
  for (HWND h : list) {
    window* p = find_window(h);
    if (p == nullptr || !(p->dwStyle & WS_VISIBLE)) continue;
    if (wants_paint(p, q, hFilter)) return h;
    if (HWND hChild = find_paint(p->children, q, hFilter)) return hChild;
  }
  return NULL;
}

void invalidate_everything(const std::vector<HWND>& list) {
  for (HWND h : list)
    if (window* p = find_window(h)) {
      invalidate_window(p, nullptr, true);
      invalidate_everything(p->children);
    }
}

}  // namespace

bool take_paint(message_queue& q, HWND hFilter, MSG& rMsg) {
  const HWND hWnd = find_paint(wm().topLevel, q, hFilter);
  if (hWnd == NULL) return false;
  rMsg = {hWnd, WM_PAINT, 0, 0, GetTickCount(), wm().ptCursor};
  return true;
}

}  // namespace qhost

using namespace qhost;

BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
  wm_lock lock(wm().lock);
  if (hWnd == NULL) {
    // The desktop: every window is redrawn.
    invalidate_everything(wm().topLevel);
    return TRUE;
  }
  window* p = check_window(hWnd);
  if (p == nullptr) return FALSE;
  invalidate_window(p, lpRect, bErase != FALSE);
  return TRUE;
}

BOOL ValidateRect(HWND hWnd, const RECT* lpRect) {
  if (hWnd == NULL) return InvalidateRect(NULL, NULL, TRUE);
  wm_lock lock(wm().lock);
  window* p = check_window(hWnd);
  if (p == nullptr) return FALSE;
  if (lpRect == NULL)
    p->update.clear();
  else
    region_subtract(p->update, *lpRect);
  if (p->update.empty()) p->bErase = false;
  return TRUE;
}

BOOL UpdateWindow(HWND hWnd) {
  wm_lock lock(wm().lock);
  window* p = check_window(hWnd);
  if (p == nullptr) return FALSE;
  if (is_my_window(p) && wants_paint(p, *p->pQueue, NULL))
    send_unlocked(lock, hWnd, WM_PAINT, 0, 0);
  return TRUE;
}

BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase) {
  rect_list update;
  {
    wm_lock lock(wm().lock);
    window* p = check_window(hWnd);
    if (p == nullptr) return FALSE;
    update = p->update;
    const RECT rc = region_bounds(update);
    if (lpRect != NULL) *lpRect = rc;
    if (update.empty()) return FALSE;
    if (!bErase || !p->bErase) return TRUE;
  }
  // Erasing now, in a context limited to the update region.
  HDC hdc = create_window_dc(hWnd, &update);
  if (hdc == NULL) return TRUE;
  const LRESULT lErased = SendMessageW(hWnd, WM_ERASEBKGND, (WPARAM)hdc, 0);
  ReleaseDC(hWnd, hdc);
  if (lErased != 0) {
    wm_lock lock(wm().lock);
    if (window* p = find_window(hWnd)) p->bErase = false;
  }
  return TRUE;
}

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
  if (lpPaint == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return NULL;
  }
  rect_list update;
  bool bErase;
  {
    wm_lock lock(wm().lock);
    window* p = check_window(hWnd);
    if (p == nullptr) return NULL;
    update.swap(p->update);
    region_intersect(update, client_rect(p));
    bErase = p->bErase;
    p->bErase = false;
  }
  HDC hdc = create_window_dc(hWnd, &update);
  if (hdc == NULL) return NULL;
  *lpPaint = {};
  lpPaint->hdc = hdc;
  lpPaint->rcPaint = region_bounds(update);
  // fErase tells the caller to erase: the window's WM_ERASEBKGND did not.
  lpPaint->fErase = bErase ? SendMessageW(hWnd, WM_ERASEBKGND, (WPARAM)hdc, 0) == 0 : FALSE;
  return hdc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) {
  if (lpPaint == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ReleaseDC(hWnd, lpPaint->hdc);
  return TRUE;
}
