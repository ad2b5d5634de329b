// Windows: creation and destruction, the window's words (GetWindowLong),
// its text, its relatives, and the default window procedure.
#include <windows.h>

#include <algorithm>
#include <cstring>

#include "window_manager.h"

namespace qhost {

namespace {

// Marks the window and its descendants, so that nothing paints or takes
// input while the messages of destruction go out.
void mark_destroying(window* p) {
  p->bDestroying = true;
  for (HWND h : p->children)
    if (window* c = find_window(h)) mark_destroying(c);
}

// WM_DESTROY reaches a parent before its children. The procedure may destroy windows or change the
// child list, so the record is looked up again afterwards and the loop runs over a copy.
void send_destroy(wm_lock& rLock, HWND hWnd) {
  send_unlocked(rLock, hWnd, WM_DESTROY, 0, 0);
  window* p = find_window(hWnd);
  if (p == nullptr) return;
  const std::vector<HWND> children = p->children;
  for (HWND h : children)
    if (find_window(h) != nullptr) send_destroy(rLock, h);
}

// Drops what the queue still holds for the window, its timers included, so that nothing retrieved
// later names a freed handle.
void forget_messages(message_queue* q, HWND hWnd) {
  if (q == nullptr) return;
  auto of = [hWnd](const MSG& m) { return m.hwnd == hWnd; };
  q->posted.erase(std::remove_if(q->posted.begin(), q->posted.end(), of), q->posted.end());
  q->input.erase(std::remove_if(q->input.begin(), q->input.end(), of), q->input.end());
  q->timers.erase(std::remove_if(q->timers.begin(), q->timers.end(),
                                 [hWnd](const timer& t) { return t.hWnd == hWnd; }),
                  q->timers.end());
}

// Children are freed before their parent, so WM_NCDESTROY arrives bottom up, the reverse of
// WM_DESTROY. The record stays reachable while its procedure handles that message, and the handle
// goes last.
void free_tree(wm_lock& rLock, HWND hWnd) {
  window* p = find_window(hWnd);
  if (p == nullptr) return;
  const std::vector<HWND> children = p->children;
  for (HWND h : children) free_tree(rLock, h);
  send_unlocked(rLock, hWnd, WM_NCDESTROY, 0, 0);
  // The procedure ran with the lock released, so the old pointer may be stale and is fetched
  // again.
  p = find_window(hWnd);
  if (p == nullptr) return;
  std::vector<HWND>& list = sibling_list(p);
  list.erase(std::remove(list.begin(), list.end(), hWnd), list.end());
  forget_messages(p->pQueue, hWnd);
  if (p->pClass) --p->pClass->nWindows;
  window_manager& m = wm();
  // Handlers have run since destroy_window dropped capture and focus, so these may name the window
  // again.
  if (m.hCapture == hWnd) m.hCapture = NULL;
  if (m.hFocus == hWnd) m.hFocus = NULL;
  if (m.hActive == hWnd) m.hActive = NULL;
  free_handle(hWnd);
}

// Values below 0x10000 are atoms or resource numbers, not addresses, and must not be read as
// strings. Null falls in this range too.
bool is_atom_name(LPCWSTR p) {
  return (uintptr_t)p < 0x10000;
}

// Reads a window word; the caller holds the lock. The named indices are negative, while others are
// byte offsets into the extra bytes that the class asked for.
LONG_PTR get_long(window* p, int nIndex, size_t nSize) {
  window_manager& m = wm();
  switch (nIndex) {
    case GWL_WNDPROC:
      return (LONG_PTR)p->pfnProc;
    case GWL_HINSTANCE:
      return (LONG_PTR)p->hInstance;
    case GWL_HWNDPARENT:
      // One index serves both links: the parent wins, and the owner is given only when there is no
      // parent.
      return (LONG_PTR)(p->hParent != NULL ? p->hParent : p->hOwner);
    case GWL_ID:
      return p->nId;
    case GWL_STYLE:
      // Going through LONG sign-extends the value, so a style with the top bit set, such as
      // WS_POPUP, comes back negative where LONG_PTR is 64 bits wide.
      return (LONG)p->dwStyle;
    case GWL_EXSTYLE:
      return (LONG)p->dwExStyle;
    case GWL_USERDATA:
      return p->nUserData;
    default:
      break;
  }
  (void)m;
  // The whole value must fit: with 8 extra bytes, a 4-byte read works at offset 4 and fails at 5.
  // The negative test comes first because the cast would turn -1 into a huge offset.
  if (nIndex < 0 || (size_t)nIndex + nSize > p->extra.size()) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  if (nSize == sizeof(LONG)) {
    LONG v;
    // The offset need not be aligned for the type, hence a byte copy instead of a pointer cast.
    std::memcpy(&v, p->extra.data() + nIndex, sizeof v);
    return v;
  }
  LONG_PTR v;
  std::memcpy(&v, p->extra.data() + nIndex, sizeof v);
  return v;
}

LONG_PTR set_long(HWND hWnd, int nIndex, LONG_PTR nValue, size_t nSize) {
  window_manager& m = wm();
  wm_lock lock(m.lock);
  window* p = check_window(hWnd);
  if (p == nullptr) return 0;
  // Reading first also reports a bad index: get_long sets ERROR_INVALID_INDEX, so the range check
  // further down just returns 0.
  const LONG_PTR nOld = get_long(p, nIndex, nSize);
  switch (nIndex) {
    case GWL_WNDPROC:
      // SendMessageW and DispatchMessageW call through this pointer, so null is refused and the
      // old procedure stays.
      if (nValue == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      p->pfnProc = (WNDPROC)nValue;
      return nOld;
    case GWL_HINSTANCE:
      p->hInstance = (HINSTANCE)nValue;
      return nOld;
    case GWL_ID:
      p->nId = nValue;
      return nOld;
    case GWL_STYLE:
      // The bits change at once and without messages, as in Win32; what
      // shows may change with them.
      p->dwStyle = (DWORD)nValue;
      layout_changed();
      return nOld;
    case GWL_EXSTYLE:
      p->dwExStyle = (DWORD)nValue;
      return nOld;
    case GWL_USERDATA:
      p->nUserData = nValue;
      return nOld;
    case GWL_HWNDPARENT:
      // A window with a parent keeps its links here; changing the parent itself is the work of
      // SetParent.
      if (p->hParent == NULL) p->hOwner = (HWND)nValue;
      return nOld;
    default:
      break;
  }
  if (nIndex < 0 || (size_t)nIndex + nSize > p->extra.size()) return 0;
  if (nSize == sizeof(LONG)) {
    const LONG v = (LONG)nValue;
    std::memcpy(p->extra.data() + nIndex, &v, sizeof v);
  } else {
    std::memcpy(p->extra.data() + nIndex, &nValue, sizeof nValue);
  }
  return nOld;
}

}  // namespace

// Takes the window down in a fixed order: owned windows, hiding, capture, focus and activation,
// WM_DESTROY, then freeing. The lock is held on entry but released while messages go out, so
// handles are looked up again after such steps. With bNotify false, WM_DESTROY is left out, but
// WM_NCDESTROY is still sent by free_tree.
void destroy_window(wm_lock& rLock, HWND hWnd, bool bNotify) {
  window_manager& m = wm();
  // Owned windows go first.
  std::vector<HWND> owned;
  // The handles are collected first because the recursion removes entries from topLevel, which
  // would break this loop.
  for (HWND h : m.topLevel) {
    window* o = find_window(h);
    if (o != nullptr && o->hOwner == hWnd && !o->bDestroying) owned.push_back(h);
  }
  // Destroying one owned window may have taken another with it, so each is checked again.
  for (HWND h : owned)
    if (find_window(h) != nullptr) destroy_window(rLock, h, true);
  window* p = find_window(hWnd);
  if (p == nullptr) return;
  // Visibility and position are read before the flags change; afterwards the window counts as
  // hidden and the area it uncovers would not be repainted.
  const bool bWasVisible = really_visible(p);
  const RECT rcOld = screen_rect(p);
  mark_destroying(p);
  p->dwStyle &= ~WS_VISIBLE;
  layout_changed();
  if (bWasVisible) invalidate_screen_area(rcOld);
  drop_capture_within(rLock, hWnd);
  drop_focus_within(rLock, hWnd);
  if (window* a = find_window(m.hActive); a != nullptr && has_ancestor(a, hWnd))
    activate_next(rLock, hWnd);
  if (bNotify) send_destroy(rLock, hWnd);
  free_tree(rLock, hWnd);
  layout_changed();
}

}  // namespace qhost

using namespace qhost;

namespace {

// The parent of a child window, null for a top-level one; false (with the
// error set) when the parent or owner handle is not usable.
bool find_creation_parent(DWORD dwStyle, HWND hWndParent, window*& rpParent) {
  // Stays null for a window without WS_CHILD even when hWndParent is given: that handle is then
  // only checked here, and insert_new_window derives the owner from it.
  rpParent = nullptr;
  if (dwStyle & WS_CHILD) {
    if (hWndParent == NULL) {
      SetLastError(ERROR_TLW_WITH_WSCHILD);
      return false;
    }
    rpParent = check_window(hWndParent);
    if (rpParent == nullptr) return false;
  } else if (hWndParent != NULL && check_window(hWndParent) == nullptr) {
    return false;
  }
  // free_tree walks a copy of the child list, so a child linked in during destruction could be
  // left behind with no parent.
  if (rpParent != nullptr && rpParent->bDestroying) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  return true;
}

// Makes the window's record, gives it a handle and links it into its
// parent's children or the z-order of top-level windows.
HWND insert_new_window(const std::shared_ptr<window_class>& pClass, window* pParent, const CREATESTRUCTW& cs) {
  auto pNew = std::make_unique<window>();
  pNew->pClass = pClass;
  // The window belongs to the thread that creates it: PostMessageW puts its messages into this
  // queue.
  pNew->pQueue = &my_queue();
  pNew->pfnProc = pClass->wc.lpfnWndProc;
  // Shown once created, as Win32 does with WS_VISIBLE.
  pNew->dwStyle = (DWORD)cs.style & ~WS_VISIBLE;
  pNew->dwExStyle = cs.dwExStyle;
  pNew->hInstance = cs.hInstance;
  // The hMenu argument has two meanings; for a child window it carries the numeric ID.
  if (pParent != nullptr) {
    pNew->hParent = cs.hwndParent;
    pNew->nId = (LONG_PTR)cs.hMenu;
  } else if (cs.hwndParent != NULL) {
    pNew->hOwner = top_level_of(cs.hwndParent);
  }
  // Right and bottom are position plus size, so x 10 and width 100 give 110. The sum is made in 64
  // bits to avoid signed overflow before it is narrowed.
  pNew->rcWindow = {cs.x, cs.y, (LONG)((int64_t)cs.x + cs.cx), (LONG)((int64_t)cs.y + cs.cy)};
  pNew->extra.assign((size_t)pClass->wc.cbWndExtra, 0);
  // Ownership moves to the handle table in the next step, so a plain pointer is kept for linking.
  window* p = pNew.get();
  const HWND hWnd = new_handle(std::move(pNew));
  if (hWnd == NULL) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return NULL;
  }
  // Counted only once a handle exists; free_tree takes it back.
  ++pClass->nWindows;
  // New top-level windows go on top; new children below their siblings, so
  // that the first child created is the topmost, as in Win32.
  if (pParent != nullptr)
    pParent->children.push_back(hWnd);
  else
    place_in_z_order(p, (cs.dwExStyle & WS_EX_TOPMOST) ? HWND_TOPMOST : HWND_TOP);
  layout_changed();
  return hWnd;
}

// WM_NCCREATE, WM_CREATE, WM_SIZE and WM_MOVE, then the showing that
// WS_VISIBLE asks for. The window procedure may destroy the window at any
// step; the handle is null then.
HWND send_creation_messages(wm_lock& lock, HWND hWnd, CREATESTRUCTW& cs) {
  // Zero from WM_NCCREATE refuses the window, which then goes without a WM_DESTROY because
  // WM_CREATE was never sent.
  if (!send_unlocked(lock, hWnd, WM_NCCREATE, 0, (LPARAM)&cs)) {
    destroy_window(lock, hWnd, false);
    return NULL;
  }
  if (find_window(hWnd) == nullptr) return NULL;
  // A result of -1 from WM_CREATE also cancels, this time with WM_DESTROY. The procedure may have
  // destroyed the window itself, hence the check before doing it again.
  if (send_unlocked(lock, hWnd, WM_CREATE, 0, (LPARAM)&cs) == -1) {
    if (find_window(hWnd) != nullptr) destroy_window(lock, hWnd, true);
    return NULL;
  }
  if (find_window(hWnd) == nullptr) return NULL;
  // Width goes in the low word and height in the high word: 300 by 200 becomes 0x00C8012C.
  send_unlocked(lock, hWnd, WM_SIZE, 0, MAKELPARAM(cs.cx, cs.cy));
  send_unlocked(lock, hWnd, WM_MOVE, 0, MAKELPARAM(cs.x, cs.y));
  // The request is read from cs because insert_new_window stripped WS_VISIBLE from the window's
  // own style.
  if (((DWORD)cs.style & WS_VISIBLE) && find_window(hWnd) != nullptr)
    show_window(lock, hWnd, (cs.dwExStyle & WS_EX_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  return find_window(hWnd) != nullptr ? hWnd : NULL;
}

}  // namespace

// Checks the class and parent, settles position and size, links the record in, then lets the
// window procedure accept or refuse it. The lock is held throughout, except while messages are
// being sent.
HWND CreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle,
                     int X, int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                     HINSTANCE hInstance, LPVOID lpParam) {
  window_manager& m = wm();
  wm_lock lock(m.lock);
  std::shared_ptr<window_class> pClass = find_class(lpClassName);
  if (!pClass) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return NULL;
  }
  window* pParent = nullptr;
  if (!find_creation_parent(dwStyle, hWndParent, pParent)) return NULL;

  // The default is recognised in X alone, and Y is then ignored. The width below decides for the
  // height in the same way.
  if (X == CW_USEDEFAULT) X = Y = 0;
  // A default size is the screen's for top-level windows, nothing for children.
  if (nWidth == CW_USEDEFAULT) {
    nWidth = pParent != nullptr ? 0 : GetSystemMetrics(SM_CXSCREEN);
    nHeight = pParent != nullptr ? 0 : GetSystemMetrics(SM_CYSCREEN);
  }
  if (nWidth < 0) nWidth = 0;
  if (nHeight < 0) nHeight = 0;

  CREATESTRUCTW cs = {};
  cs.lpCreateParams = lpParam;
  cs.hInstance = hInstance;
  cs.hMenu = hMenu;
  // Holds the parent of a child window or the intended owner of a top-level one; insert_new_window
  // tells them apart by pParent.
  cs.hwndParent = hWndParent;
  cs.cx = nWidth;
  cs.cy = nHeight;
  cs.x = X;
  cs.y = Y;
  cs.style = (LONG)dwStyle;
  cs.lpszName = lpWindowName;
  cs.lpszClass = lpClassName;
  cs.dwExStyle = dwExStyle;
  const HWND hWnd = insert_new_window(pClass, pParent, cs);
  if (hWnd == NULL) return NULL;
  return send_creation_messages(lock, hWnd, cs);
}

BOOL DestroyWindow(HWND hWnd) {
  window_manager& m = wm();
  wm_lock lock(m.lock);
  window* p = check_window(hWnd);
  if (p == nullptr) return FALSE;
  if (!is_my_window(p)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // A window already on its way out (destroyed from its own WM_DESTROY, or
  // a child of one) goes with the destruction under way.
  if (p->bDestroying) return TRUE;
  destroy_window(lock, hWnd, true);
  return TRUE;
}

BOOL IsWindow(HWND hWnd) {
  wm_lock lock(wm().lock);
  return find_window(hWnd) != nullptr;
}

BOOL IsChild(HWND hWndParent, HWND hWnd) {
  wm_lock lock(wm().lock);
  window* p = find_window(hWnd);
  if (p == nullptr || find_window(hWndParent) == nullptr) return FALSE;
  // The window itself is ruled out explicitly, so IsChild(h, h) is FALSE.
  return p->hWnd != hWndParent && has_ancestor(p, hWndParent);
}

HWND GetParent(HWND hWnd) {
  wm_lock lock(wm().lock);
  window* p = check_window(hWnd);
  if (p == nullptr) return NULL;
  // The style, not the stored links, decides the answer: parent for WS_CHILD, owner for WS_POPUP,
  // and NULL for other windows even if they have an owner. The lookup keeps a handle that no
  // longer exists from being returned.
  if (p->dwStyle & WS_CHILD) return find_window(p->hParent) != nullptr ? p->hParent : NULL;
  if (p->dwStyle & WS_POPUP) return find_window(p->hOwner) != nullptr ? p->hOwner : NULL;
  return NULL;
}

// Moves a window to another parent, or to the top level when the new parent is NULL, without
// touching its style bits. NULL is returned on failure and also for a window that had no parent.
HWND SetParent(HWND hWndChild, HWND hWndNewParent) {
  window_manager& m = wm();
  wm_lock lock(m.lock);
  window* p = check_window(hWndChild);
  if (p == nullptr) return NULL;
  window* pNew = nullptr;
  if (hWndNewParent != NULL) {
    pNew = check_window(hWndNewParent);
    if (pNew == nullptr) return NULL;
    // Moving a window below itself or its own descendant would make a cycle, and walks down the
    // children such as mark_destroying would never end.
    if (has_ancestor(pNew, hWndChild)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return NULL;
    }
  }
  const HWND hOld = p->hParent;
  const bool bVisible = really_visible(p);
  const RECT rcOld = screen_rect(p);
  // The window must leave its old list while hParent still describes where it is linked.
  std::vector<HWND>& oldList = sibling_list(p);
  oldList.erase(std::remove(oldList.begin(), oldList.end(), hWndChild), oldList.end());
  p->hParent = hWndNewParent;
  if (pNew != nullptr)
    pNew->children.insert(pNew->children.begin(), hWndChild);
  else
    place_in_z_order(p, HWND_TOP);
  layout_changed();
  // Both places need painting: what the window uncovered and where it shows now.
  if (bVisible) invalidate_screen_area(rcOld);
  if (really_visible(p)) invalidate_screen_area(screen_rect(p));
  return hOld;
}

HWND GetWindow(HWND hWnd, UINT uCmd) {
  wm_lock lock(wm().lock);
  window* p = check_window(hWnd);
  if (p == nullptr) return NULL;
  // Sibling lists run from the topmost window to the lowest, so the next window is the one below.
  // At either end the result is NULL with no error set.
  const std::vector<HWND>& list = sibling_list(p);
  const auto it = std::find(list.begin(), list.end(), hWnd);
  switch (uCmd) {
    case GW_HWNDFIRST:
      return list.empty() ? NULL : list.front();
    case GW_HWNDLAST:
      return list.empty() ? NULL : list.back();
    case GW_HWNDNEXT:
      return it == list.end() || it + 1 == list.end() ? NULL : *(it + 1);
    case GW_HWNDPREV:
      return it == list.end() || it == list.begin() ? NULL : *(it - 1);
    case GW_OWNER:
      return find_window(p->hOwner) != nullptr ? p->hOwner : NULL;
    case GW_CHILD:
      return p->children.empty() ? NULL : p->children.front();
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return NULL;
  }
}

LONG GetWindowLongW(HWND hWnd, int nIndex) {
  wm_lock lock(wm().lock);
  window* p = check_window(hWnd);
  // A result of 0 may be a stored value or a failure; only the last error tells them apart.
  return p == nullptr ? 0 : (LONG)get_long(p, nIndex, sizeof(LONG));
}

LONG SetWindowLongW(HWND hWnd, int nIndex, LONG dwNewLong) {
  // The value is sign-extended on the way in, so -1 stays -1. For extra bytes, only sizeof(LONG)
  // of them are written.
  return (LONG)set_long(hWnd, nIndex, dwNewLong, sizeof(LONG));
}

LONG_PTR GetWindowLongPtrW(HWND hWnd, int nIndex) {
  wm_lock lock(wm().lock);
  window* p = check_window(hWnd);
  return p == nullptr ? 0 : get_long(p, nIndex, sizeof(LONG_PTR));
}

LONG_PTR SetWindowLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
  // The pointer size also governs the range check, so in a 64-bit build the last usable offset is
  // 8 bytes before the end.
  return set_long(hWnd, nIndex, dwNewLong, sizeof(LONG_PTR));
}

LRESULT CallWindowProcW(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam,
                        LPARAM lParam) {
  if (lpPrevWndFunc == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Calls the given procedure directly, without the lock or a look at hWnd. A replacement
  // procedure can thus pass messages on to the one SetWindowLongPtrW returned.
  return lpPrevWndFunc(hWnd, Msg, wParam, lParam);
}

BOOL SetWindowTextW(HWND hWnd, LPCWSTR lpString) {
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // The text goes through the window procedure, which may treat WM_SETTEXT its own way;
  // DefWindowProcW stores it. For another thread's window SendMessageW refuses, and the result is
  // FALSE.
  return (BOOL)SendMessageW(hWnd, WM_SETTEXT, 0, (LPARAM)(lpString != NULL ? lpString : u""));
}

int GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount) {
  {
    wm_lock lock(wm().lock);
    window* p = check_window(hWnd);
    if (p == nullptr) return 0;
    // Must come before the copy below, where nMaxCount - 1 would wrap for 0.
    if (lpString == NULL || nMaxCount <= 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    if (!is_my_window(p)) {
      // Another thread's window: its text is read directly.
      const size_t n = std::min(p->strText.size(), (size_t)nMaxCount - 1);
      // One place is kept for the terminator: 10 characters into a buffer of 5 copies 4 and
      // returns 4.
      std::memcpy(lpString, p->strText.data(), n * sizeof(WCHAR));
      lpString[n] = 0;
      return (int)n;
    }
  }
  // Leaves a valid empty string if the procedure writes nothing. The lock was released with the
  // block above, since SendMessageW takes it itself.
  lpString[0] = 0;
  return (int)SendMessageW(hWnd, WM_GETTEXT, (WPARAM)nMaxCount, (LPARAM)lpString);
}

int GetWindowTextLengthW(HWND hWnd) {
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return (int)SendMessageW(hWnd, WM_GETTEXTLENGTH, 0, 0);
}

// Gives the standard answer to messages a window procedure passes on. It runs without the lock
// held and takes it only around access to the record, because calls such as DestroyWindow and
// BeginPaint lock for themselves.
LRESULT DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  switch (Msg) {
    case WM_NCCREATE: {
      const CREATESTRUCTW* pcs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      if (pcs != nullptr && pcs->lpszName != NULL && !is_atom_name(pcs->lpszName)) {
        wm_lock lock(wm().lock);
        if (window* p = find_window(hWnd)) p->strText = pcs->lpszName;
      }
      // Needed for creation to go on: send_creation_messages destroys the window on 0.
      return TRUE;
    }
    case WM_CLOSE:
      DestroyWindow(hWnd);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint empties the update region even though nothing is drawn; otherwise WM_PAINT
      // would be made again and again.
      if (BeginPaint(hWnd, &ps) != NULL) EndPaint(hWnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      HBRUSH hbr = NULL;
      RECT rc = {};
      {
        wm_lock lock(wm().lock);
        window* p = find_window(hWnd);
        if (p == nullptr || !p->pClass) return 0;
        hbr = p->pClass->wc.hbrBackground;
        rc = client_rect(p);
      }
      // Returning 0 says nothing was erased, and BeginPaint passes that on to its caller in
      // fErase.
      if (hbr == NULL || wParam == 0) return 0;
      FillRect((HDC)wParam, &rc, hbr);
      return 1;
    }
    case WM_SETTEXT: {
      wm_lock lock(wm().lock);
      window* p = find_window(hWnd);
      if (p == nullptr) return FALSE;
      const LPCWSTR pText = reinterpret_cast<LPCWSTR>(lParam);
      p->strText = pText != nullptr ? pText : u"";
      return TRUE;
    }
    case WM_GETTEXT: {
      wm_lock lock(wm().lock);
      window* p = find_window(hWnd);
      LPWSTR pBuffer = reinterpret_cast<LPWSTR>(lParam);
      // A size of 0 has no room for the terminator, and wParam - 1 would wrap to a huge count.
      if (p == nullptr || pBuffer == nullptr || wParam == 0) return 0;
      const size_t n = std::min(p->strText.size(), (size_t)wParam - 1);
      std::memcpy(pBuffer, p->strText.data(), n * sizeof(WCHAR));
      pBuffer[n] = 0;
      return (LRESULT)n;
    }
    case WM_GETTEXTLENGTH: {
      wm_lock lock(wm().lock);
      window* p = find_window(hWnd);
      return p == nullptr ? 0 : (LRESULT)p->strText.size();
    }
    case WM_SETREDRAW: {
      wm_lock lock(wm().lock);
      if (window* p = find_window(hWnd)) {
        // While the flag is set, wants_paint skips the window, but its update region is kept.
        p->bNoRedraw = wParam == 0;
        layout_changed();
      }
      return 0;
    }
    case WM_ACTIVATE:
      // The low word is 0 when the window is being deactivated. On activation, focus already
      // inside one of its children is left there.
      if (LOWORD(wParam) != 0) {
        HWND hFocus = GetFocus();
        if (hFocus == NULL || !IsChild(hWnd, hFocus)) SetFocus(hWnd);
      }
      return 0;
    default:
      return 0;
  }
}
