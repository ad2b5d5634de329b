/*
 * Keeps the table that turns window handles into live windows, and answers questions about
 * position, visibility and damage by walking parent handles and sibling lists through it. The
 * functions that touch this state expect the manager's lock to be held already; the cleanup at
 * thread exit takes it itself, and send_unlocked lets go of it while a window procedure runs.
 * Damage starts as a screen or client rectangle, travels down the child lists and ends in the
 * update regions of the windows it meets, whose queues are then woken. A window pointer is good
 * only until its handle is freed, so lists hold handles and look them up again.
 */
#include "window_manager.h"

#include <algorithm>

#include "qhost/display.h"

namespace qhost {

namespace {

// Handles are a slot number and a generation packed into 31 bits, so they
// survive truncation to 32 bits and never equal NULL or the HWND_ markers.
constexpr uint32_t kSlotBits = 18;
// Also serves as the mask of the slot field. The field stores the index plus one, so 0 can mean no
// window and the table stops at 262143 entries.
constexpr uint32_t kMaxSlots = (1u << kSlotBits) - 1;
constexpr uint32_t kGenerationMask = 0x7FF;

// Bits 2 to 19 take the slot plus one, bits 20 to 30 the generation, and the two low bits stay
// clear. Slot 0 in generation 1 gives 0x100004; the same slot in generation 2 gives 0x200004.
HWND make_handle(uint32_t nSlot, uint32_t nGeneration) {
  return (HWND)(uintptr_t)(((nGeneration & kGenerationMask) << 20) | ((nSlot + 1) << 2));
}

// A thread's queue lives as long as the thread; its windows go with it.
struct queue_holder {
  std::unique_ptr<message_queue> pQueue;
  // Sends no messages to the windows it removes. A thread that never asked for a queue leaves
  // without taking the lock.
  ~queue_holder() {
    if (!pQueue) return;
    window_manager& m = wm();
    wm_lock lock(m.lock);
    std::vector<HWND> mine;
    for (const window_manager::slot& s : m.slots)
      if (s.pWindow && s.pWindow->pQueue == pQueue.get()) mine.push_back(s.pWindow->hWnd);
    // Every window is unlinked before the first handle is freed: sibling_list finds the list
    // through the parent's handle, and with the parent already freed it would fall back to the
    // top-level list.
    for (HWND h : mine) {
      window* p = find_window(h);
      if (p == nullptr) continue;
      std::vector<HWND>& list = sibling_list(p);
      list.erase(std::remove(list.begin(), list.end(), h), list.end());
      if (p->pClass) --p->pClass->nWindows;
      if (m.hCapture == h) m.hCapture = NULL;
      if (m.hFocus == h) m.hFocus = NULL;
      if (m.hActive == h) m.hActive = NULL;
    }
    for (HWND h : mine) free_handle(h);
    // The manager holds a bare pointer, which must go before the unique_ptr deletes the queue
    // after this body ends.
    m.queues.erase(std::remove(m.queues.begin(), m.queues.end(), pQueue.get()), m.queues.end());
    layout_changed();
  }
};

thread_local queue_holder t_queue;

// A rectangle wholly outside the client area changes nothing and wakes nobody. An erase request
// sticks: a later call with bErase false does not withdraw it.
void add_update(window* p, const RECT& rcClient, bool bErase) {
  RECT rc;
  const RECT rcAll = client_rect(p);
  if (!IntersectRect(&rc, &rcClient, &rcAll)) return;
  region_add(p->update, rc);
  p->bErase = p->bErase || bErase;
  wake_queue(p->pQueue);
}

// A hidden or untouched window ends the descent for its whole subtree. For a window at
// (100,50)-(300,250) and the area (120,40)-(400,100), the overlap (120,50)-(300,100) becomes
// (20,0)-(200,50) in client coordinates.
void invalidate_tree_area(const std::vector<HWND>& list, const RECT& rcScreen) {
  for (HWND h : list) {
    window* p = find_window(h);
    if (p == nullptr || !(p->dwStyle & WS_VISIBLE)) continue;
    RECT rc;
    const RECT rcWnd = screen_rect(p);
    if (!IntersectRect(&rc, &rcWnd, &rcScreen)) continue;
    OffsetRect(&rc, -rcWnd.left, -rcWnd.top);
    add_update(p, rc, true);
    invalidate_tree_area(p->children, rcScreen);
  }
}

}  // namespace

window_manager& wm() {
  // Never destroyed: threads may still end after static destructors ran.
  static window_manager* s_pManager = new window_manager;
  return *s_pManager;
}

// The first call on a thread changes the shared queue list, so the lock must be held, also for
// is_my_window, which comes through here.
message_queue& my_queue() {
  if (!t_queue.pQueue) {
    t_queue.pQueue = std::make_unique<message_queue>();
    t_queue.pQueue->dwThreadId = GetCurrentThreadId();
    wm().queues.push_back(t_queue.pQueue.get());
  }
  return *t_queue.pQueue;
}

bool is_my_window(const window* p) {
  return p != nullptr && p->pQueue == &my_queue();
}

// Turns away NULL and the HWND_ markers by their bits, then compares the whole handle with the one
// stored in the slot, which catches a stale handle whose slot has moved on to another generation.
window* find_window(HWND hWnd) {
  const uintptr_t v = (uintptr_t)hWnd;
  if (v == 0 || (v & 3) != 0 || v > 0x7FFFFFFF) return nullptr;
  const uint32_t nSlot = (uint32_t)((v >> 2) & kMaxSlots);
  if (nSlot == 0) return nullptr;
  window_manager& m = wm();
  if (nSlot - 1 >= m.slots.size()) return nullptr;
  window_manager::slot& s = m.slots[nSlot - 1];
  if (!s.pWindow || s.pWindow->hWnd != hWnd) return nullptr;
  return s.pWindow.get();
}

window* check_window(HWND hWnd) {
  window* p = find_window(hWnd);
  if (p == nullptr) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return p;
}

// Takes ownership even on failure: when the table is full the window is deleted and NULL returned.
// Linking the window into a sibling list is left to the caller.
HWND new_handle(std::unique_ptr<window> pWindow) {
  window_manager& m = wm();
  uint32_t nSlot;
  if (!m.freeSlots.empty()) {
    nSlot = m.freeSlots.back();
    m.freeSlots.pop_back();
  } else {
    if (m.slots.size() >= kMaxSlots) return NULL;
    nSlot = (uint32_t)m.slots.size();
    m.slots.emplace_back();
  }
  window_manager::slot& s = m.slots[nSlot];
  const HWND h = make_handle(nSlot, s.nGeneration);
  pWindow->hWnd = h;
  s.pWindow = std::move(pWindow);
  return h;
}

void free_handle(HWND hWnd) {
  if (find_window(hWnd) == nullptr) return;
  window_manager& m = wm();
  const uint32_t nSlot = (uint32_t)(((uintptr_t)hWnd >> 2) & kMaxSlots) - 1;
  window_manager::slot& s = m.slots[nSlot];
  s.pWindow.reset();
  // Runs from 1 to 0x7FF and then starts again at 1.
  s.nGeneration = ((s.nGeneration + 1) & kGenerationMask) == 0 ? 1 : s.nGeneration + 1;
  m.freeSlots.push_back(nSlot);
}

// A child at (10,20)-(50,60) in a top-level window at (100,100) gives (110,120)-(150,160).
RECT screen_rect(const window* p) {
  RECT rc = p->rcWindow;
  for (const window* a = find_window(p->hParent); a != nullptr; a = find_window(a->hParent))
    OffsetRect(&rc, a->rcWindow.left, a->rcWindow.top);
  return rc;
}

POINT client_origin(const window* p) {
  const RECT rc = screen_rect(p);
  return {rc.left, rc.top};
}

RECT client_rect(const window* p) {
  return {0, 0, p->rcWindow.right - p->rcWindow.left, p->rcWindow.bottom - p->rcWindow.top};
}

bool really_visible(const window* p) {
  for (const window* a = p; a != nullptr; a = find_window(a->hParent))
    if (!(a->dwStyle & WS_VISIBLE)) return false;
  return true;
}

// A window counts as its own ancestor, so the drop functions also cover the very window they are
// given.
bool has_ancestor(const window* p, HWND hAncestor) {
  for (const window* a = p; a != nullptr; a = find_window(a->hParent))
    if (a->hWnd == hAncestor) return true;
  return false;
}

std::vector<HWND>& sibling_list(const window* p) {
  window* pParent = find_window(p->hParent);
  return pParent != nullptr ? pParent->children : wm().topLevel;
}

HWND top_level_of(HWND hWnd) {
  window* p = find_window(hWnd);
  while (p != nullptr && find_window(p->hParent) != nullptr) p = find_window(p->hParent);
  return p != nullptr ? p->hWnd : NULL;
}

rect_list visible_region(const window* p) {
  rect_list out;
  for (const window* a = p; a != nullptr; a = find_window(a->hParent))
    if (!(a->dwStyle & WS_VISIBLE) || a->bNoRedraw || a->bDestroying) return out;
  std::shared_ptr<display> pDisplay = current_display();
  if (!pDisplay) return out;
  RECT rc = screen_rect(p);
  const RECT rcScreen = {0, 0, pDisplay->width(), pDisplay->height()};
  if (!IntersectRect(&rc, &rc, &rcScreen)) return out;
  for (const window* a = find_window(p->hParent); a != nullptr; a = find_window(a->hParent)) {
    const RECT rcParent = screen_rect(a);
    if (!IntersectRect(&rc, &rc, &rcParent)) return out;
  }
  out.push_back(rc);
  // Windows above cut it: top-level windows always, sibling children only
  // with WS_CLIPSIBLINGS, as in Win32.
  for (const window* node = p; node != nullptr; node = find_window(node->hParent)) {
    if (node->hParent != NULL && !(node->dwStyle & WS_CLIPSIBLINGS)) continue;
    for (HWND h : sibling_list(node)) {
      // The list runs topmost first, so this window and those after it cut nothing.
      if (h == node->hWnd) break;
      window* s = find_window(h);
      if (s != nullptr && (s->dwStyle & WS_VISIBLE)) region_subtract(out, screen_rect(s));
    }
  }
  if (p->dwStyle & WS_CLIPCHILDREN)
    for (HWND h : p->children) {
      window* c = find_window(h);
      if (c != nullptr && (c->dwStyle & WS_VISIBLE)) region_subtract(out, screen_rect(c));
    }
  return out;
}

void invalidate_screen_area(const RECT& rcScreen) {
  if (IsRectEmpty(&rcScreen)) return;
  invalidate_tree_area(wm().topLevel, rcScreen);
}

// The rectangle is shifted into each child's coordinates and clipped there by add_update:
// (0,0)-(50,50) over a child at (10,10) becomes (-10,-10)-(40,40), of which (0,0)-(40,40) is added
// if the child is that large.
void invalidate_window(window* p, const RECT* pClient, bool bErase) {
  const RECT rcAll = client_rect(p);
  const RECT rc = pClient != nullptr ? *pClient : rcAll;
  add_update(p, rc, bErase);
  // Children share the area unless the parent clips them out.
  if (p->dwStyle & WS_CLIPCHILDREN) return;
  for (HWND h : p->children) {
    window* c = find_window(h);
    if (c == nullptr || !(c->dwStyle & WS_VISIBLE)) continue;
    RECT rcChild = rc;
    OffsetRect(&rcChild, -c->rcWindow.left, -c->rcWindow.top);
    invalidate_window(c, &rcChild, bErase);
  }
}

void layout_changed() {
  window_manager& m = wm();
  // Skips 0 when the counter wraps.
  if (++m.nLayout == 0) m.nLayout = 1;
}

void wake_queue(message_queue* pQueue) {
  if (pQueue != nullptr) pQueue->wake.notify_all();
}

// The procedure pointer is copied first because p may be freed once the lock is off. For the same
// reason callers must look up their own window pointers again afterwards.
LRESULT send_unlocked(wm_lock& rLock, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  window* p = find_window(hWnd);
  if (p == nullptr || !is_my_window(p) || p->pfnProc == nullptr) return 0;
  const WNDPROC pfnProc = p->pfnProc;
  rLock.unlock();
  const LRESULT lResult = pfnProc(hWnd, nMsg, wParam, lParam);
  rLock.lock();
  return lResult;
}

void drop_capture_within(wm_lock& rLock, HWND hWnd) {
  window_manager& m = wm();
  window* p = find_window(m.hCapture);
  if (p == nullptr || !has_ancestor(p, hWnd)) return;
  const HWND hOld = m.hCapture;
  // Cleared before the message goes out, so a capture the procedure sets itself is not wiped
  // afterwards.
  m.hCapture = NULL;
  m.bButtonDown = false;
  send_unlocked(rLock, hOld, WM_CAPTURECHANGED, 0, 0);
}

void drop_focus_within(wm_lock& rLock, HWND hWnd) {
  window_manager& m = wm();
  window* p = find_window(m.hFocus);
  if (p == nullptr || !has_ancestor(p, hWnd)) return;
  const HWND hOld = m.hFocus;
  m.hFocus = NULL;
  send_unlocked(rLock, hOld, WM_KILLFOCUS, 0, 0);
}

}  // namespace qhost
