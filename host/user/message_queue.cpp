// The message queue of each thread: posting, sending, retrieving in the
// Win32 order (posted, WM_QUIT, input, WM_PAINT, WM_TIMER), translating and
// dispatching. A wait follows the manual test clock (see qhost/inputctl.h).
#include <windows.h>

#include <algorithm>
#include <chrono>

#include "qhost/hostctl.h"
#include "window_manager.h"

namespace qhost {

namespace {

// Win32's default limit of posted messages per queue.
constexpr size_t kMaxPosted = 10000;
// How often a wait looks at the virtual display's input queue, which has no
// way to wake a waiting process.
constexpr int kInputPollMs = 10;

bool take_from(std::deque<MSG>& rList, HWND hFilter, UINT nMin, UINT nMax, bool bRemove,
               MSG& rMsg) {
  for (auto it = rList.begin(); it != rList.end(); ++it) {
    if (!filter_window(it->hwnd, hFilter) || !filter_message(it->message, nMin, nMax)) continue;
    rMsg = *it;
    if (bRemove) rList.erase(it);
    return true;
  }
  return false;
}

bool retrieve(wm_lock& rLock, message_queue& q, HWND hFilter, UINT nMin, UINT nMax, UINT nFlags,
              MSG& rMsg) {
  pump_display_input(rLock);
  const bool bRemove = (nFlags & PM_REMOVE) != 0;
  bool bFound = take_from(q.posted, hFilter, nMin, nMax, bRemove, rMsg);
  // WM_QUIT passes every filter, as in Win32.
  if (!bFound && q.bQuit) {
    rMsg = {};
    rMsg.message = WM_QUIT;
    rMsg.wParam = (WPARAM)q.nQuitCode;
    rMsg.time = GetTickCount();
    rMsg.pt = wm().ptCursor;
    if (bRemove) q.bQuit = false;
    bFound = true;
  }
  if (!bFound) bFound = take_from(q.input, hFilter, nMin, nMax, bRemove, rMsg);
  if (!bFound && filter_message(WM_PAINT, nMin, nMax)) bFound = take_paint(q, hFilter, rMsg);
  if (!bFound && filter_message(WM_TIMER, nMin, nMax))
    bFound = take_timer(q, hFilter, bRemove, rMsg);
  if (bFound && bRemove) {
    q.dwLastTime = rMsg.time;
    q.ptLast = rMsg.pt;
  }
  return bFound;
}

// A filter window must be one of the calling thread's.
bool check_filter(HWND hWnd) {
  if (hWnd == NULL || hWnd == (HWND)-1) return true;
  window* p = check_window(hWnd);
  return p != nullptr && is_my_window(p);
}

WCHAR char_of_key(WPARAM nKey) {
  if (nKey >= 'A' && nKey <= 'Z') return (WCHAR)(nKey - 'A' + 'a');
  if (nKey >= '0' && nKey <= '9') return (WCHAR)nKey;
  switch (nKey) {
    case VK_SPACE:
      return u' ';
    case VK_RETURN:
      return u'\r';
    case VK_BACK:
      return 8;
    case VK_TAB:
      return 9;
    case VK_ESCAPE:
      return 27;
    default:
      return 0;
  }
}

BOOL post_to(message_queue* q, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (q->posted.size() >= kMaxPosted) {
    SetLastError(ERROR_NOT_ENOUGH_QUOTA);
    return FALSE;
  }
  MSG m = {hWnd, Msg, wParam, lParam, GetTickCount(), wm().ptCursor};
  q->posted.push_back(m);
  wake_queue(q);
  return TRUE;
}

}  // namespace

bool filter_window(HWND hMsgWnd, HWND hFilter) {
  if (hFilter == (HWND)-1) return hMsgWnd == NULL;
  return hFilter == NULL || hMsgWnd == hFilter;
}

bool filter_message(UINT nMsg, UINT nMin, UINT nMax) {
  return (nMin == 0 && nMax == 0) || (nMsg >= nMin && nMsg <= nMax);
}

}  // namespace qhost

using namespace qhost;

BOOL PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  wm_lock lock(wm().lock);
  if (hWnd == NULL) return post_to(&my_queue(), NULL, Msg, wParam, lParam);
  window* p = check_window(hWnd);
  if (p == nullptr) return FALSE;
  return post_to(p->pQueue, hWnd, Msg, wParam, lParam);
}

BOOL PostThreadMessageW(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam) {
  wm_lock lock(wm().lock);
  my_queue();
  for (message_queue* q : wm().queues)
    if (q->dwThreadId == idThread) return post_to(q, NULL, Msg, wParam, lParam);
  SetLastError(ERROR_INVALID_THREAD_ID);
  return FALSE;
}

void PostQuitMessage(int nExitCode) {
  wm_lock lock(wm().lock);
  message_queue& q = my_queue();
  q.bQuit = true;
  q.nQuitCode = nExitCode;
}

LRESULT SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  wm_lock lock(wm().lock);
  window* p = check_window(hWnd);
  if (p == nullptr) return 0;
  // Messages are sent only within a thread here; other threads post.
  if (!is_my_window(p)) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return 0;
  }
  const WNDPROC pfnProc = p->pfnProc;
  lock.unlock();
  return pfnProc(hWnd, Msg, wParam, lParam);
}

BOOL GetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
  if (lpMsg == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  wm_lock lock(wm().lock);
  if (!check_filter(hWnd)) return -1;
  message_queue& q = my_queue();
  for (;;) {
    MSG m;
    if (retrieve(lock, q, hWnd, wMsgFilterMin, wMsgFilterMax, PM_REMOVE, m)) {
      *lpMsg = m;
      return m.message != WM_QUIT;
    }
    DWORD dwDue = 0;
    const bool bTimer = filter_message(WM_TIMER, wMsgFilterMin, wMsgFilterMax) &&
                        next_timer_due(q, hWnd, dwDue);
    const DWORD dwNow = GetTickCount();
    if (manual_clock_on()) {
      // The clock jumps to the next timer instead of waiting for it; with no
      // timer nothing can come on its own, so the wait fails rather than hang.
      if (!bTimer) {
        SetLastError(ERROR_TIMEOUT);
        return -1;
      }
      if ((int32_t)(dwDue - dwNow) > 0) set_manual_clock(dwDue);
      continue;
    }
    int64_t nWaitMs = bTimer ? std::max<int64_t>(0, (int32_t)(dwDue - dwNow)) : -1;
    if (display_has_input_queue() && (nWaitMs < 0 || nWaitMs > kInputPollMs))
      nWaitMs = kInputPollMs;
    if (nWaitMs < 0)
      q.wake.wait(lock);
    else
      q.wake.wait_for(lock, std::chrono::milliseconds(nWaitMs));
  }
}

BOOL PeekMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax,
                  UINT wRemoveMsg) {
  if (lpMsg == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  wm_lock lock(wm().lock);
  if (!check_filter(hWnd)) return FALSE;
  MSG m;
  if (!retrieve(lock, my_queue(), hWnd, wMsgFilterMin, wMsgFilterMax, wRemoveMsg, m))
    return FALSE;
  *lpMsg = m;
  return TRUE;
}

BOOL TranslateMessage(const MSG* lpMsg) {
  if (lpMsg == NULL) return FALSE;
  if (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_KEYUP &&
      lpMsg->message != WM_SYSKEYDOWN && lpMsg->message != WM_SYSKEYUP)
    return FALSE;
  if (lpMsg->message == WM_KEYDOWN)
    if (const WCHAR c = char_of_key(lpMsg->wParam))
      PostMessageW(lpMsg->hwnd, WM_CHAR, c, lpMsg->lParam);
  return TRUE;
}

LRESULT DispatchMessageW(const MSG* lpMsg) {
  if (lpMsg == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  wm_lock lock(wm().lock);
  if (lpMsg->message == WM_TIMER && lpMsg->lParam != 0) {
    // Only a procedure that a live timer was set with is called, never a
    // pointer that someone posted.
    const TIMERPROC pfnTimer = (TIMERPROC)lpMsg->lParam;
    if (!is_timer_proc(my_queue(), lpMsg->hwnd, lpMsg->wParam, pfnTimer)) return 0;
    lock.unlock();
    pfnTimer(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, GetTickCount());
    return 0;
  }
  if (lpMsg->hwnd == NULL) return 0;
  window* p = check_window(lpMsg->hwnd);
  if (p == nullptr) return 0;
  if (!is_my_window(p)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return 0;
  }
  const WNDPROC pfnProc = p->pfnProc;
  lock.unlock();
  return pfnProc(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

LONG GetMessageTime(void) {
  wm_lock lock(wm().lock);
  return (LONG)my_queue().dwLastTime;
}

DWORD GetMessagePos(void) {
  wm_lock lock(wm().lock);
  const POINT pt = my_queue().ptLast;
  return (DWORD)MAKELONG(pt.x, pt.y);
}
