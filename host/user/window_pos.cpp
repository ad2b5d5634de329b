// Window geometry and z-order: SetWindowPos and MoveWindow, the rectangles,
// coordinate mapping and the window under a point.
#include <windows.h>

#include <algorithm>

#include "window_manager.h"

namespace qhost {

namespace {

// These values name positions, not windows, and find_window gives null for all four, so they have
// to be told apart before any lookup.
bool is_z_marker(HWND h) {
  return h == HWND_TOP || h == HWND_BOTTOM || h == HWND_TOPMOST || h == HWND_NOTOPMOST;
}

bool is_topmost(HWND h) {
  window* p = find_window(h);
  return p != nullptr && (p->dwExStyle & WS_EX_TOPMOST);
}

// The first match in z-order wins, and its children are searched only when the point lies inside
// it, so a part of a child that sticks out of its parent is not hit. A disabled child is skipped
// with its whole subtree, while a disabled top-level window can still be returned.
HWND hit_in(const std::vector<HWND>& list, POINT ptScreen) {
  for (HWND h : list) {
    window* p = find_window(h);
    if (p == nullptr || !(p->dwStyle & WS_VISIBLE) || p->bDestroying) continue;
    const RECT rc = screen_rect(p);
    if (!PtInRect(&rc, ptScreen)) continue;
    // Disabled children are passed through, to the windows below and the parent.
    if (p->hParent != NULL && (p->dwStyle & WS_DISABLED)) continue;
    const HWND hChild = hit_in(p->children, ptScreen);
    return hChild != NULL ? hChild : h;
  }
  return NULL;
}

}  // namespace

// The insertion point is checked before the list is touched, so a false return leaves order and
// style as they were.
bool place_in_z_order(window* p, HWND hInsertAfter) {
  std::vector<HWND>& list = sibling_list(p);
  const bool bTopLevel = find_window(p->hParent) == nullptr;
  if (!is_z_marker(hInsertAfter)) {
    window* pAfter = find_window(hInsertAfter);
    if (pAfter == nullptr || pAfter == p || pAfter->hParent != p->hParent) return false;
  }
  // Taken out first, so the positions worked out below count only the other windows.
  list.erase(std::remove(list.begin(), list.end(), p->hWnd), list.end());
  if (bTopLevel) {
    // Going to the bottom or below a window that is not topmost ends being topmost.
    if (hInsertAfter == HWND_TOPMOST) p->dwExStyle |= WS_EX_TOPMOST;
    if (hInsertAfter == HWND_NOTOPMOST || hInsertAfter == HWND_BOTTOM ||
        (!is_z_marker(hInsertAfter) && !is_topmost(hInsertAfter)))
      p->dwExStyle &= ~WS_EX_TOPMOST;
  }
  // Topmost top-level windows stay in a group above the others.
  size_t nGroupEnd = 0;
  if (bTopLevel)
    while (nGroupEnd < list.size() && is_topmost(list[nGroupEnd])) ++nGroupEnd;
  // Read after the style changes above, so it tells which group the window now belongs to.
  // HWND_TOP changes no style and raises a window within its own group.
  const bool bTopmost = bTopLevel && (p->dwExStyle & WS_EX_TOPMOST);
  size_t nAt;
  if (hInsertAfter == HWND_TOP || hInsertAfter == HWND_TOPMOST || hInsertAfter == HWND_NOTOPMOST)
    nAt = bTopmost ? 0 : nGroupEnd;
  else if (hInsertAfter == HWND_BOTTOM)
    nAt = list.size();
  else
    nAt = (size_t)(std::find(list.begin(), list.end(), hInsertAfter) - list.begin()) + 1;
  // Keeps the two groups apart. With topmost A and B above plain C, placing a plain window after A
  // gives position 1, which is raised to the group end 2, so it lands between B and C.
  if (bTopLevel) nAt = bTopmost ? std::min(nAt, nGroupEnd) : std::max(nAt, nGroupEnd);
  list.insert(list.begin() + (ptrdiff_t)std::min(nAt, list.size()), p->hWnd);
  return true;
}

HWND hit_test(POINT ptScreen) {
  return hit_in(wm().topLevel, ptScreen);
}

}  // namespace qhost

using namespace qhost;

// Updates rectangle, order and style under the lock, then invalidates, then sends messages, and
// changes activation last. Messages go out only once the new state is complete, since a procedure
// may query or move the window again.
BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags) {
  window_manager& m = wm();
  wm_lock lock(m.lock);
  window* p = check_window(hWnd);
  if (p == nullptr) return FALSE;
  // Tested before anything is changed, so a bad insertion point leaves the window where it was. It
  // also rules out the failures of place_in_z_order, whose result is not looked at below.
  if (!(uFlags & SWP_NOZORDER) && !is_z_marker(hWndInsertAfter)) {
    window* pAfter = find_window(hWndInsertAfter);
    if (pAfter == nullptr || pAfter->hParent != p->hParent) {
      SetLastError(pAfter == nullptr ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
      return FALSE;
    }
  }
  const bool bWasVisible = really_visible(p);
  const RECT rcOldScreen = screen_rect(p);
  const RECT rcOld = p->rcWindow;
  RECT rc = rcOld;
  // Shifts all four edges, so the size survives a pure move.
  if (!(uFlags & SWP_NOMOVE)) OffsetRect(&rc, X - rc.left, Y - rc.top);
  if (!(uFlags & SWP_NOSIZE)) {
    // The far edges are measured from the left and top already moved above, and a negative size
    // counts as zero.
    rc.right = (LONG)((int64_t)rc.left + std::max(cx, 0));
    rc.bottom = (LONG)((int64_t)rc.top + std::max(cy, 0));
  }
  p->rcWindow = rc;
  bool bZChanged = false;
  // A window placed after itself keeps its position.
  if (!(uFlags & SWP_NOZORDER) && hWndInsertAfter != hWnd) {
    // A copy, because the list is edited in place; comparing the two shows whether the order
    // really changed.
    const std::vector<HWND> before = sibling_list(p);
    place_in_z_order(p, hWndInsertAfter);
    bZChanged = before != sibling_list(p);
  }
  if (uFlags & SWP_SHOWWINDOW) p->dwStyle |= WS_VISIBLE;
  // Comes second, so hiding wins when both flags are given.
  if (uFlags & SWP_HIDEWINDOW) p->dwStyle &= ~WS_VISIBLE;
  const bool bVisible = really_visible(p);
  const bool bMoved = rc.left != rcOld.left || rc.top != rcOld.top;
  const bool bSized = rc.right - rc.left != rcOld.right - rcOld.left ||
                      rc.bottom - rc.top != rcOld.bottom - rcOld.top;
  // Visibility here includes the ancestors, so showing a child of a hidden parent does not count
  // as a change by itself.
  if (bMoved || bSized || bZChanged || bVisible != bWasVisible) {
    layout_changed();
    if (!(uFlags & SWP_NOREDRAW)) {
      // The old area uncovers whatever lies beneath, and the new one needs painting at its new
      // place. Both are applied to the tree as it stands after the change.
      if (bWasVisible) invalidate_screen_area(rcOldScreen);
      if (bVisible) invalidate_screen_area(screen_rect(p));
    }
  }
  // Each coordinate is cut to 16 bits, so a left edge of -5 travels as 0xFFFB.
  if (bMoved) send_unlocked(lock, hWnd, WM_MOVE, 0, MAKELPARAM(rc.left, rc.top));
  if (bSized)
    send_unlocked(lock, hWnd, WM_SIZE, 0, MAKELPARAM(rc.right - rc.left, rc.bottom - rc.top));
  // The procedures ran with the lock off and may have destroyed the window, so the old pointer
  // cannot be used. The call still counts as successful then.
  p = find_window(hWnd);
  if (p == nullptr) return TRUE;
  // Hiding passes activation on only if the active window is this one or lies within it.
  if (!bVisible && bWasVisible) {
    if (window* a = find_window(m.hActive); a != nullptr && has_ancestor(a, hWnd))
      activate_next(lock, hWnd);
  } else if (bVisible && !(uFlags & SWP_NOACTIVATE) && p->hParent == NULL &&
             !(p->dwExStyle & WS_EX_NOACTIVATE)) {
    activate(lock, hWnd);
  }
  return TRUE;
}

// The NULL insertion point equals HWND_TOP but is ignored because of SWP_NOZORDER. Without
// bRepaint the messages still go out; only the invalidation is left out.
BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint) {
  return SetWindowPos(hWnd, NULL, X, Y, nWidth, nHeight,
                      SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW));
}

// A child's stored rectangle is relative to its parent, so it is converted to screen coordinates
// here. The handle is checked before the pointer, which decides the error when both are bad.
BOOL GetWindowRect(HWND hWnd, LPRECT lpRect) {
  wm_lock lock(wm().lock);
  window* p = check_window(hWnd);
  if (p == nullptr) return FALSE;
  if (lpRect == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *lpRect = screen_rect(p);
  return TRUE;
}

BOOL GetClientRect(HWND hWnd, LPRECT lpRect) {
  wm_lock lock(wm().lock);
  window* p = check_window(hWnd);
  if (p == nullptr) return FALSE;
  if (lpRect == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *lpRect = client_rect(p);
  return TRUE;
}

BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
  wm_lock lock(wm().lock);
  window* p = check_window(hWnd);
  if (p == nullptr) return FALSE;
  if (lpPoint == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const POINT o = client_origin(p);
  lpPoint->x += o.x;
  lpPoint->y += o.y;
  return TRUE;
}

// The inverse of ClientToScreen: with the client origin at (100,50), screen point (130,60) becomes
// (30,10).
BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
  wm_lock lock(wm().lock);
  window* p = check_window(hWnd);
  if (p == nullptr) return FALSE;
  if (lpPoint == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const POINT o = client_origin(p);
  lpPoint->x -= o.x;
  lpPoint->y -= o.y;
  return TRUE;
}

// A NULL window stands for the screen, whose origin is (0,0). Both handles are checked before the
// first point is changed.
int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints) {
  wm_lock lock(wm().lock);
  POINT from = {0, 0}, to = {0, 0};
  if (hWndFrom != NULL) {
    window* p = check_window(hWndFrom);
    if (p == nullptr) return 0;
    from = client_origin(p);
  }
  if (hWndTo != NULL) {
    window* p = check_window(hWndTo);
    if (p == nullptr) return 0;
    to = client_origin(p);
  }
  if (lpPoints == NULL && cPoints > 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // From an origin of (100,50) to one of (30,20) the shift is (70,30), so point (5,5) becomes
  // (75,35).
  const LONG dx = from.x - to.x, dy = from.y - to.y;
  for (UINT i = 0; i < cPoints; ++i) {
    lpPoints[i].x += dx;
    lpPoints[i].y += dy;
  }
  // Holds the low 16 bits of each shift, horizontal in the low word. Zero is also the result when
  // both origins coincide, not just on failure.
  return MAKELONG(dx, dy);
}

HWND WindowFromPoint(POINT Point) {
  wm_lock lock(wm().lock);
  return hit_test(Point);
}
