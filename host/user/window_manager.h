// The window manager's state: classes, windows in their z-order, the message
// queue of every thread, capture, focus and activation. One lock guards all
// of it; it is never held while a window procedure or the GDI runs, so
// procedures may call back into any function.
#pragma once

#include <windows.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "region.h"

namespace qhost {

struct window_class {
  std::u16string strName;
  WNDCLASSW wc = {};  // lpszClassName points into strName; lpszMenuName is dropped
  ATOM atom = 0;
  int nWindows = 0;
};

struct message_queue;

struct window {
  HWND hWnd = NULL;
  std::shared_ptr<window_class> pClass;
  message_queue* pQueue = nullptr;  // of the thread that created it
  WNDPROC pfnProc = nullptr;
  DWORD dwStyle = 0;
  DWORD dwExStyle = 0;
  HWND hParent = NULL;  // for WS_CHILD windows
  HWND hOwner = NULL;   // for top-level windows
  std::vector<HWND> children;  // z-order, topmost first
  RECT rcWindow = {};          // in the parent's client coordinates, or the screen's
  HINSTANCE hInstance = NULL;
  LONG_PTR nUserData = 0;
  LONG_PTR nId = 0;
  std::u16string strText;
  std::vector<uint8_t> extra;  // cbWndExtra bytes of the class
  rect_list update;  // waiting to be painted, client coordinates
  bool bErase = false;
  bool bNoRedraw = false;  // WM_SETREDRAW FALSE
  bool bDestroying = false;
};

struct timer {
  HWND hWnd = NULL;
  UINT_PTR nId = 0;
  UINT nElapse = 0;
  DWORD dwDue = 0;
  TIMERPROC pfnProc = nullptr;
};

struct message_queue {
  DWORD dwThreadId = 0;
  std::deque<MSG> posted;
  std::deque<MSG> input;
  std::vector<timer> timers;
  bool bQuit = false;
  int nQuitCode = 0;
  UINT_PTR nNextThreadTimer = 1;
  std::condition_variable wake;
  // Of the message last retrieved.
  DWORD dwLastTime = 0;
  POINT ptLast = {0, 0};
};

struct window_manager {
  std::mutex lock;
  std::vector<std::shared_ptr<window_class>> classes;
  ATOM nNextAtom = 0xC000;
  // Slots of the handle table; a handle holds its slot and a generation.
  struct slot {
    std::unique_ptr<window> pWindow;
    uint32_t nGeneration = 1;
  };
  std::vector<slot> slots;
  std::vector<uint32_t> freeSlots;
  std::vector<HWND> topLevel;  // z-order, topmost first
  std::vector<message_queue*> queues;
  HWND hCapture = NULL;
  HWND hFocus = NULL;
  HWND hActive = NULL;
  bool bButtonDown = false;
  POINT ptCursor = {0, 0};
  uint8_t keyDown[256] = {};
  // Bumped by every change of geometry, z-order or visibility, so that device
  // contexts know when to work out their visible region again.
  uint32_t nLayout = 1;
};

typedef std::unique_lock<std::mutex> wm_lock;

window_manager& wm();
std::shared_ptr<window_class> find_class(LPCWSTR lpClassName);
// The calling thread's queue, made on first use.
message_queue& my_queue();
bool is_my_window(const window* p);

// Lookups, with the lock held. find_window is null for anything but a live
// window; check_window also sets ERROR_INVALID_WINDOW_HANDLE.
window* find_window(HWND hWnd);
window* check_window(HWND hWnd);
HWND new_handle(std::unique_ptr<window> pWindow);
void free_handle(HWND hWnd);

// Geometry, lock held. Window and client rectangles are the same on this
// host (no non-client area).
RECT screen_rect(const window* p);
POINT client_origin(const window* p);
RECT client_rect(const window* p);
bool really_visible(const window* p);
bool has_ancestor(const window* p, HWND hAncestor);
std::vector<HWND>& sibling_list(const window* p);
HWND top_level_of(HWND hWnd);
// The part of the window's client area that shows, in screen coordinates.
rect_list visible_region(const window* p);
// Invalidates, in every visible window, what lies under a screen rectangle
// (after a window moved away from it or was hidden).
void invalidate_screen_area(const RECT& rcScreen);
// Adds a client rectangle (null: all) to a window's update region, and to
// its children's when it does not clip them.
void invalidate_window(window* p, const RECT* pClient, bool bErase);
void layout_changed();
// Puts the window into its sibling list after hInsertAfter (a sibling, or
// HWND_TOP, HWND_BOTTOM, HWND_TOPMOST, HWND_NOTOPMOST), keeping topmost
// top-level windows above the others. False when hInsertAfter is no sibling.
bool place_in_z_order(window* p, HWND hInsertAfter);
// Destroys the window and what it owns, children last for WM_DESTROY and
// first for WM_NCDESTROY; bNotify false sends WM_NCDESTROY only (a window
// whose WM_NCCREATE failed).
void destroy_window(wm_lock& rLock, HWND hWnd, bool bNotify);
// ShowWindow with the lock held (taken off while messages go out).
BOOL show_window(wm_lock& rLock, HWND hWnd, int nCmdShow);
void activate(wm_lock& rLock, HWND hWnd);
// The window that mouse input at a screen point is for (not counting capture):
// the deepest visible window there; disabled children let it through.
HWND hit_test(POINT ptScreen);
void wake_queue(message_queue* pQueue);

// Sends a message to a window of the calling thread, taking the lock off
// around the call. Zero for windows that are gone or belong to another thread.
LRESULT send_unlocked(wm_lock& rLock, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

// Capture and focus changes that windows being hidden, disabled or destroyed
// cause; the lock is taken off while the messages go out.
void drop_capture_within(wm_lock& rLock, HWND hWnd);
void drop_focus_within(wm_lock& rLock, HWND hWnd);
// Activates the topmost visible top-level window of the thread other than hWnd.
void activate_next(wm_lock& rLock, HWND hWnd);

// Message filters of GetMessageW and PeekMessageW: hFilter NULL takes every
// message of the thread, (HWND)-1 only those without a window.
bool filter_window(HWND hMsgWnd, HWND hFilter);
bool filter_message(UINT nMsg, UINT nMin, UINT nMax);
// Timers: the earliest due time among the queue's timers that pass the window
// filter, and the WM_TIMER of the most overdue one (rescheduled when removed).
bool next_timer_due(const message_queue& q, HWND hFilter, DWORD& rDue);
bool take_timer(message_queue& q, HWND hFilter, bool bRemove, MSG& rMsg);
// A WM_PAINT for a window of the queue that has something to paint.
bool take_paint(message_queue& q, HWND hFilter, MSG& rMsg);
// A device context of the window whose origin is its client origin and whose
// clip is its visible region, further limited to pLimit (client coordinates)
// when given. Null, with the last error set, when no display can be opened.
HDC create_window_dc(HWND hWnd, const rect_list* pLimit);
// True when a TIMERPROC is the one a live timer of the queue was set with.
bool is_timer_proc(const message_queue& q, HWND hWnd, UINT_PTR nId, TIMERPROC pfnProc);
// Input from the display's queue, moved into the queues of the windows it is for.
void pump_display_input(wm_lock& rLock);
bool display_has_input_queue();

}  // namespace qhost
