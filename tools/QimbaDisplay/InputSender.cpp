/*
 * Turns each command into queue events and pushes them one after another. Send picks the events by
 * kind, Drag spreads its moves over the time asked for, and both go through Push, which retries
 * while the queue is full and counts what went in. The first event refused ends the run.
 */
#include "InputSender.h"

namespace {

constexpr DWORD kRetryMilliseconds = 5;

void sleep_until(DWORD dwDue) {
  const DWORD dwNow = GetTickCount();
  // Unsigned difference: the tick count wraps.
  if ((int32_t)(dwDue - dwNow) > 0) Sleep(dwDue - dwNow);
}

}  // namespace

BOOL InputSender::Push(qhost::display_input_type eType, int x, int y, UINT nKey) {
  const DWORD dwStart = GetTickCount();
  for (;;) {
    // Built anew for each try, so the time stamp is that of the try that succeeds.
    qhost::display_input_event e = {};
    e.type = eType;
    e.x = x;
    e.y = y;
    e.key = nKey;
    e.time = GetTickCount();
    if (m_rDisplay.push_input(e)) {
      ++m_nSent;
      return TRUE;
    }
    // Tested after a try, so even a wait of 0 makes one attempt.
    if (GetTickCount() - dwStart >= m_dwQueueWait) return FALSE;
    Sleep(kRetryMilliseconds);
  }
}

BOOL InputSender::Drag(const InputCommand& c) {
  if (!Push(qhost::display_input_touch_down, c.x1, c.y1, 0)) return FALSE;
  const DWORD dwStart = GetTickCount();
  const int nMoves = DragMoveCount(c.dwMilliseconds);
  for (int i = 1; i <= nMoves; ++i) {
    // Due times count from the touch down, not from the previous move, so delays do not add up.
    // 100 ms makes 6 moves, due after 16, 33, 50, 66, 83 and 100 ms.
    sleep_until(dwStart + (DWORD)((unsigned long long)c.dwMilliseconds * i / nMoves));
    // At i == nMoves the fraction is whole, so the last move lands exactly on (x2, y2).
    const int x = c.x1 + (int)((long long)(c.x2 - c.x1) * i / nMoves);
    const int y = c.y1 + (int)((long long)(c.y2 - c.y1) * i / nMoves);
    if (!Push(qhost::display_input_touch_move, x, y, 0)) return FALSE;
  }
  return Push(qhost::display_input_touch_up, c.x2, c.y2, 0);
}

BOOL InputSender::Send(const std::vector<InputCommand>& commands) {
  for (const InputCommand& c : commands) {
    BOOL bOk = TRUE;
    switch (c.eKind) {
      case InputCommandKind::tap:
        bOk = Push(qhost::display_input_touch_down, c.x1, c.y1, 0) &&
              Push(qhost::display_input_touch_up, c.x1, c.y1, 0);
        break;
      case InputCommandKind::press:
        bOk = Push(qhost::display_input_touch_down, c.x1, c.y1, 0);
        break;
      case InputCommandKind::move:
        bOk = Push(qhost::display_input_touch_move, c.x1, c.y1, 0);
        break;
      case InputCommandKind::release:
        bOk = Push(qhost::display_input_touch_up, c.x1, c.y1, 0);
        break;
      case InputCommandKind::drag:
        bOk = Drag(c);
        break;
      case InputCommandKind::key:
        bOk = Push(qhost::display_input_key_down, 0, 0, c.nKey) &&
              Push(qhost::display_input_key_up, 0, 0, c.nKey);
        break;
      case InputCommandKind::wait:
        Sleep(c.dwMilliseconds);
        break;
    }
    if (!bOk) {
      m_nRefusedLine = c.nLine;
      return FALSE;
    }
  }
  return TRUE;
}
