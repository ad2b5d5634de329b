// Timers. A timer does not post: WM_TIMER is made when the queue has nothing
// else and the timer is due, so a late reader gets one message however many
// periods passed (coalescing), and the next one falls on the timer's own grid
// of periods. Tick counts compare modulo 2^32.
#include <windows.h>

#include <algorithm>

#include "window_manager.h"

namespace qhost {

namespace {

UINT clamp_elapse(UINT uElapse) {
  return std::clamp<UINT>(uElapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
}

bool is_due(const timer& t, DWORD dwNow) {
  return (int32_t)(dwNow - t.dwDue) >= 0;
}

}  // namespace

bool next_timer_due(const message_queue& q, HWND hFilter, DWORD& rDue) {
  bool bAny = false;
  const DWORD dwNow = GetTickCount();
  for (const timer& t : q.timers) {
    if (!filter_window(t.hWnd, hFilter)) continue;
    if (!bAny || (int32_t)(t.dwDue - dwNow) < (int32_t)(rDue - dwNow)) rDue = t.dwDue;
    bAny = true;
  }
  return bAny;
}

bool take_timer(message_queue& q, HWND hFilter, bool bRemove, MSG& rMsg) {
  const DWORD dwNow = GetTickCount();
  timer* pBest = nullptr;
  for (timer& t : q.timers) {
    if (!filter_window(t.hWnd, hFilter) || !is_due(t, dwNow)) continue;
    if (pBest == nullptr || (int32_t)(t.dwDue - pBest->dwDue) < 0) pBest = &t;
  }
  if (pBest == nullptr) return false;
  rMsg = {pBest->hWnd, WM_TIMER, pBest->nId, (LPARAM)pBest->pfnProc, dwNow, wm().ptCursor};
  if (bRemove) {
    const DWORD dwPeriods = (dwNow - pBest->dwDue) / pBest->nElapse + 1;
    pBest->dwDue += dwPeriods * pBest->nElapse;
  }
  return true;
}

bool is_timer_proc(const message_queue& q, HWND hWnd, UINT_PTR nId, TIMERPROC pfnProc) {
  for (const timer& t : q.timers)
    if (t.hWnd == hWnd && t.nId == nId && t.pfnProc == pfnProc) return true;
  return false;
}

}  // namespace qhost

using namespace qhost;

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
  wm_lock lock(wm().lock);
  message_queue& q = my_queue();
  if (hWnd != NULL) {
    window* p = check_window(hWnd);
    if (p == nullptr) return 0;
    if (!is_my_window(p)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return 0;
    }
  }
  timer t;
  t.hWnd = hWnd;
  t.nElapse = clamp_elapse(uElapse);
  t.dwDue = GetTickCount() + t.nElapse;
  t.pfnProc = lpTimerFunc;
  // A timer of the same window and ID is replaced; a thread timer's ID is
  // chosen here unless an existing one is named.
  auto same = [&](const timer& o) { return o.hWnd == hWnd && o.nId == t.nId; };
  if (hWnd != NULL) {
    t.nId = nIDEvent;
  } else {
    t.nId = nIDEvent;
    if (t.nId == 0 || std::find_if(q.timers.begin(), q.timers.end(), same) == q.timers.end()) {
      do {
        t.nId = q.nNextThreadTimer++;
        if (q.nNextThreadTimer == 0) q.nNextThreadTimer = 1;
      } while (t.nId == 0 || std::find_if(q.timers.begin(), q.timers.end(), same) != q.timers.end());
    }
  }
  auto it = std::find_if(q.timers.begin(), q.timers.end(), same);
  if (it != q.timers.end())
    *it = t;
  else
    q.timers.push_back(t);
  wake_queue(&q);
  return hWnd != NULL ? (t.nId != 0 ? t.nId : 1) : t.nId;
}

BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
  wm_lock lock(wm().lock);
  if (hWnd != NULL && check_window(hWnd) == nullptr) return FALSE;
  message_queue& q = my_queue();
  auto it = std::find_if(q.timers.begin(), q.timers.end(), [&](const timer& t) {
    return t.hWnd == hWnd && t.nId == uIDEvent;
  });
  if (it == q.timers.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  q.timers.erase(it);
  return TRUE;
}
