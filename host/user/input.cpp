// Input from the display's queue, the evdev devices (host/input) and the
// test hooks turned into messages, time stamped, in the queue of the window
// they are for.
#include <windows.h>

#include "qhost/display.h"
#include "qhost/inputctl.h"
#include "../input/device_input.h"
#include "window_manager.h"

namespace qhost {

namespace {

// Events read in one look, so that a writer that never stops cannot keep a
// reader from its messages.
constexpr int kMaxEventsPerPump = kVirtualDisplayQueueCapacity;

// Merges a move into the last queued message when that is a move for the same window with the same
// button state, so a slow reader finds the newest position instead of a backlog. Only the last
// entry is compared, so a move never jumps over a button or key message.
void queue_input(window* p, const MSG& m) {
  message_queue* q = p->pQueue;
  if (q == nullptr) return;
  if (m.message == WM_MOUSEMOVE && !q->input.empty()) {
    MSG& last = q->input.back();
    if (last.message == WM_MOUSEMOVE && last.hwnd == m.hwnd && last.wParam == m.wParam) {
      last = m;
      wake_queue(q);
      return;
    }
  }
  q->input.push_back(m);
  wake_queue(q);
}

bool top_level_disabled(const window* p) {
  const window* pTop = find_window(top_level_of(p->hWnd));
  return pTop != nullptr && (pTop->dwStyle & WS_DISABLED);
}

// Works on the manager's shared state, so the manager's lock must be held. Cursor and button state
// are updated before a target is sought, and stay current even when no window takes the event.
void route_touch(const display_input_event& e, DWORD dwTime) {
  window_manager& m = wm();
  const POINT pt = {e.x, e.y};
  m.ptCursor = pt;
  UINT nMsg;
  switch (e.type) {
    case display_input_touch_down:
      nMsg = WM_LBUTTONDOWN;
      m.bButtonDown = true;
      break;
    case display_input_touch_up:
      nMsg = WM_LBUTTONUP;
      m.bButtonDown = false;
      break;
    default:
      nMsg = WM_MOUSEMOVE;
      break;
  }
  window* p = find_window(m.hCapture);
  // The disabled checks apply only to a window found by hit test; a capture holder gets the
  // message without them.
  if (p == nullptr) {
    p = find_window(hit_test(pt));
    if (p == nullptr || (p->dwStyle & WS_DISABLED) || top_level_disabled(p)) return;
  }
  const POINT o = client_origin(p);
  // bButtonDown is already updated here, so a down message carries MK_LBUTTON and an up message
  // does not. The position is relative to the client origin: a touch at (120, 80) with the origin
  // at (100, 50) gives (20, 30), while the last field keeps screen coordinates.
  const MSG msg = {p->hWnd, nMsg, (WPARAM)(m.bButtonDown ? MK_LBUTTON : 0),
                   MAKELPARAM(pt.x - o.x, pt.y - o.y), dwTime, pt};
  queue_input(p, msg);
}

void route_key(const display_input_event& e, DWORD dwTime) {
  window_manager& m = wm();
  // Bounds the index into keyDown, so it must come before the table is read.
  if (e.key > 0xFF) return;
  const bool bDown = e.type == display_input_key_down;
  // Read before the next line overwrites it, since lParam below reports the previous state.
  const bool bWasDown = m.keyDown[e.key] != 0;
  m.keyDown[e.key] = bDown ? 1 : 0;
  window* p = find_window(m.hFocus);
  if (p == nullptr) p = find_window(m.hActive);
  if (p == nullptr || p->bDestroying || (p->dwStyle & WS_DISABLED)) return;
  // The low bits hold a repeat count of 1, bit 30 says the key was already down and bit 31 marks a
  // release. A first press gives 1, a repeat 0x40000001 and a release 0xC0000001.
  LPARAM lParam = 1;
  if (bWasDown) lParam |= 1 << 30;
  if (!bDown) lParam |= (LPARAM)0xC0000000u;
  const MSG msg = {p->hWnd, (UINT)(bDown ? WM_KEYDOWN : WM_KEYUP), (WPARAM)e.key, lParam, dwTime,
                   m.ptCursor};
  queue_input(p, msg);
}

void route_event(const display_input_event& e) {
  // A time of 0 means the event has no stamp and gets the current tick count, which follows the
  // manual clock when that is on.
  const DWORD dwTime = e.time != 0 ? e.time : GetTickCount();
  switch (e.type) {
    case display_input_touch_down:
    case display_input_touch_move:
    case display_input_touch_up:
      route_touch(e, dwTime);
      break;
    case display_input_key_down:
    case display_input_key_up:
      route_key(e, dwTime);
      break;
    default:
      break;  // unknown kinds from outside are dropped
  }
}

bool has_queue(const std::shared_ptr<display>& pDisplay) {
  return pDisplay && pDisplay->device() == display_device::virtual_file;
}

}  // namespace

void pump_display_input(wm_lock& rLock) {
  (void)rLock;
  std::shared_ptr<display> pDisplay = current_display();
  if (has_queue(pDisplay)) {
    display_input_event e;
    // The count is tested before the pop, so at the limit the next event stays in the queue for a
    // later pump.
    for (int i = 0; i < kMaxEventsPerPump && pDisplay->pop_input(e); ++i) route_event(e);
  }
  std::vector<display_input_event> fromDevices;
  read_input_devices(pDisplay, fromDevices);
  for (const display_input_event& e : fromDevices) route_event(e);
}

bool display_has_input_queue() {
  return has_queue(current_display()) || input_devices_selected();
}

// Takes the lock itself, unlike pump_display_input, which runs under the lock its caller passes
// in.
void post_input(const display_input_event& rEvent) {
  wm_lock lock(wm().lock);
  route_event(rEvent);
}

void post_touch(display_input_type eType, int x, int y, DWORD dwTime) {
  display_input_event e = {};
  e.type = eType;
  e.x = x;
  e.y = y;
  e.time = dwTime;
  post_input(e);
}

void post_key(display_input_type eType, UINT nKey, DWORD dwTime) {
  display_input_event e = {};
  e.type = eType;
  e.key = nKey;
  e.time = dwTime;
  post_input(e);
}

}  // namespace qhost
