// Window state: visibility, the enabled state, keyboard focus and the active
// (foreground) window. There is one desktop; the active window is also the
// foreground window.
#include <windows.h>

#include "window_manager.h"

namespace qhost {

namespace {

// wParam values for WM_ACTIVATE; the lParam sent with them names the other window of the exchange,
// or is 0 when there is none.
constexpr WPARAM kWaInactive = 0;
constexpr WPARAM kWaActive = 1;

// A window just shown is painted whole, with what shows of its children.
void invalidate_subtree(window* p) {
  invalidate_window(p, nullptr, true);
  for (HWND h : p->children) {
    window* c = find_window(h);
    // A hidden child ends the descent, because nothing beneath it can show whatever its own
    // children's WS_VISIBLE bits say.
    if (c != nullptr && (c->dwStyle & WS_VISIBLE)) invalidate_subtree(c);
  }
}

// hExcept is the window being left, so a window below it is refused too; otherwise activation
// could land inside the part that is going away.
bool can_activate(const window* p, HWND hExcept) {
  return p != nullptr && !has_ancestor(p, hExcept) && (p->dwStyle & WS_VISIBLE) &&
         !(p->dwStyle & WS_DISABLED) && !p->bDestroying && is_my_window(p) &&
         !(p->dwExStyle & WS_EX_NOACTIVATE);
}

}  // namespace

// Makes the top-level window above hWnd active, and does nothing if there is none or it is active
// already. hActive changes before the first message goes out, so a handler that asks sees the new
// state.
void activate(wm_lock& rLock, HWND hWnd) {
  window_manager& m = wm();
  const HWND hTop = top_level_of(hWnd);
  if (hTop == NULL || m.hActive == hTop) return;
  const HWND hOld = m.hActive;
  m.hActive = hTop;
  if (hOld != NULL) send_unlocked(rLock, hOld, WM_ACTIVATE, kWaInactive, (LPARAM)hTop);
  // The old window's handler may have activated a third window; hTop is then no longer active and
  // must not be told that it is.
  if (m.hActive == hTop) send_unlocked(rLock, hTop, WM_ACTIVATE, kWaActive, (LPARAM)hOld);
}

void activate_next(wm_lock& rLock, HWND hWnd) {
  window_manager& m = wm();
  for (HWND h : m.topLevel)
    if (can_activate(find_window(h), hWnd)) {
      // Handlers run by activate may change topLevel, so the loop must not go on after this call.
      activate(rLock, h);
      return;
    }
  // No window fits: nothing is active from here on, and the old window is told so with no
  // successor in lParam.
  const HWND hOld = m.hActive;
  m.hActive = NULL;
  if (hOld != NULL) send_unlocked(rLock, hOld, WM_ACTIVATE, kWaInactive, 0);
}

// Returns whether the window was visible before the call, not whether the call worked. The caller
// holds the lock, and the message sends below work through it.
BOOL show_window(wm_lock& rLock, HWND hWnd, int nCmdShow) {
  window_manager& m = wm();
  window* p = find_window(hWnd);
  if (p == nullptr) return FALSE;
  const BOOL bWas = (p->dwStyle & WS_VISIBLE) != 0;
  // Windows are never minimised on this host; minimising hides.
  const bool bShow = nCmdShow != SW_HIDE && nCmdShow != SW_MINIMIZE;
  if (bShow != (bWas != FALSE)) {
    send_unlocked(rLock, hWnd, WM_SHOWWINDOW, bShow ? TRUE : FALSE, 0);
    // The WM_SHOWWINDOW handler may have destroyed the window, so the old pointer must not be used
    // after the send.
    p = find_window(hWnd);
    if (p == nullptr) return bWas;
    // Visibility and rectangle are taken before the style bit changes: once the window is hidden,
    // this is what tells which screen area to repaint.
    const bool bWasReally = really_visible(p);
    const RECT rcScreen = screen_rect(p);
    if (bShow)
      p->dwStyle |= WS_VISIBLE;
    else
      p->dwStyle &= ~WS_VISIBLE;
    layout_changed();
    if (bShow && really_visible(p)) invalidate_subtree(p);
    if (!bShow && bWasReally) invalidate_screen_area(rcScreen);
  }
  // This part runs even if the window was hidden already, so a hidden window cannot hold on to the
  // focus or the activation.
  if (!bShow) {
    drop_focus_within(rLock, hWnd);
    if (window* a = find_window(m.hActive); a != nullptr && has_ancestor(a, hWnd))
      activate_next(rLock, hWnd);
    return bWas;
  }
  p = find_window(hWnd);
  // A child window is never activated by being shown, but a top-level window is, even if it was
  // visible before.
  if (p != nullptr && p->hParent == NULL && nCmdShow != SW_SHOWNA &&
      nCmdShow != SW_SHOWNOACTIVATE && !(p->dwExStyle & WS_EX_NOACTIVATE))
    activate(rLock, hWnd);
  return bWas;
}

}  // namespace qhost

using namespace qhost;

BOOL ShowWindow(HWND hWnd, int nCmdShow) {
  wm_lock lock(wm().lock);
  if (check_window(hWnd) == nullptr) return FALSE;
  return show_window(lock, hWnd, nCmdShow);
}

// Asks really_visible, the test show_window uses for repainting, instead of reading the window's
// own WS_VISIBLE bit.
BOOL IsWindowVisible(HWND hWnd) {
  wm_lock lock(wm().lock);
  window* p = find_window(hWnd);
  return p != nullptr && really_visible(p);
}

// Returns TRUE if the window was disabled before the call. WM_ENABLE is sent only on a real
// change: enabling an enabled window compares true with true and skips the block.
BOOL EnableWindow(HWND hWnd, BOOL bEnable) {
  wm_lock lock(wm().lock);
  window* p = check_window(hWnd);
  if (p == nullptr) return FALSE;
  const BOOL bWasDisabled = (p->dwStyle & WS_DISABLED) != 0;
  if ((bEnable != FALSE) != (bWasDisabled == FALSE)) {
    if (bEnable) {
      p->dwStyle &= ~WS_DISABLED;
    } else {
      p->dwStyle |= WS_DISABLED;
      // A disabled window keeps neither the keyboard nor the mouse.
      drop_focus_within(lock, hWnd);
      drop_capture_within(lock, hWnd);
    }
    send_unlocked(lock, hWnd, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
  }
  return bWasDisabled;
}

BOOL IsWindowEnabled(HWND hWnd) {
  wm_lock lock(wm().lock);
  window* p = find_window(hWnd);
  return p != nullptr && !(p->dwStyle & WS_DISABLED);
}

HWND SetFocus(HWND hWnd) {
  window_manager& m = wm();
  wm_lock lock(m.lock);
  if (hWnd == NULL) {
    // A handle that find_window no longer knows counts as no focus, so no message goes to a
    // destroyed window.
    const HWND hOld = find_window(m.hFocus) != nullptr ? m.hFocus : NULL;
    m.hFocus = NULL;
    if (hOld != NULL) send_unlocked(lock, hOld, WM_KILLFOCUS, 0, 0);
    return hOld;
  }
  window* p = check_window(hWnd);
  if (p == nullptr) return NULL;
  if (!is_my_window(p) || (p->dwStyle & WS_DISABLED) || p->bDestroying) {
    SetLastError(ERROR_ACCESS_DENIED);
    return NULL;
  }
  if (m.hFocus == hWnd) return hWnd;
  // Two old values are kept. If A has the focus and activating the window of B makes a handler
  // focus C, the caller gets A back, while C gets WM_KILLFOCUS.
  const HWND hPrevious = find_window(m.hFocus) != nullptr ? m.hFocus : NULL;
  // Activating the top-level window may move the focus on its own first.
  activate(lock, hWnd);
  const HWND hOld = find_window(m.hFocus) != nullptr ? m.hFocus : NULL;
  if (find_window(hWnd) == nullptr) return NULL;
  m.hFocus = hWnd;
  if (hOld != NULL && hOld != hWnd) send_unlocked(lock, hOld, WM_KILLFOCUS, (WPARAM)hWnd, 0);
  // The WM_KILLFOCUS handler may have moved the focus elsewhere; hWnd then never got it and hears
  // nothing.
  if (m.hFocus == hWnd) send_unlocked(lock, hWnd, WM_SETFOCUS, (WPARAM)hOld, 0);
  return hPrevious;
}

HWND GetFocus(void) {
  window_manager& m = wm();
  wm_lock lock(m.lock);
  window* p = find_window(m.hFocus);
  return p != nullptr && is_my_window(p) ? m.hFocus : NULL;
}

HWND SetActiveWindow(HWND hWnd) {
  window_manager& m = wm();
  wm_lock lock(m.lock);
  window* p = check_window(hWnd);
  if (p == nullptr) return NULL;
  if (!is_my_window(p)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return NULL;
  }
  const HWND hOld = find_window(m.hActive) != nullptr ? m.hActive : NULL;
  activate(lock, hWnd);
  return hOld;
}

HWND GetActiveWindow(void) {
  window_manager& m = wm();
  wm_lock lock(m.lock);
  window* p = find_window(m.hActive);
  return p != nullptr && is_my_window(p) ? m.hActive : NULL;
}

BOOL SetForegroundWindow(HWND hWnd) {
  window_manager& m = wm();
  wm_lock lock(m.lock);
  if (check_window(hWnd) == nullptr) return FALSE;
  activate(lock, hWnd);
  return TRUE;
}

// Unlike GetActiveWindow, this leaves out the is_my_window test, so it reports the active window
// whoever it belongs to.
HWND GetForegroundWindow(void) {
  window_manager& m = wm();
  wm_lock lock(m.lock);
  return find_window(m.hActive) != nullptr ? m.hActive : NULL;
}
