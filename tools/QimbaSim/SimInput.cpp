/*
 * Translates window input into display events and keeps the state of one touch. A press opens the
 * touch, motion counts only while it is open, and a release or EndTouch closes it. The state
 * changes before the event is queued, so a refused event still moves it on. TRUE is also returned
 * when there was nothing to send.
 */
#include "SimInput.h"

namespace {

int clamp(int v, int nLow, int nHigh) {
  return v < nLow ? nLow : v > nHigh ? nHigh : v;
}

}  // namespace

POINT SimInput::WindowToDisplay(int nWindowX, int nWindowY, int nScale, int nWidth, int nHeight) {
  // Floor division: -1 is left of the display, not on its first column.
  auto to_display = [nScale](int v) { return v >= 0 ? v / nScale : -((-v + nScale - 1) / nScale); };
  // At nScale 2 on a display 480 wide, window x 970 gives 485 and is held to 479.
  POINT pt = {clamp(to_display(nWindowX), 0, nWidth - 1), clamp(to_display(nWindowY), 0, nHeight - 1)};
  return pt;
}

BOOL SimInput::Push(qhost::display& rDisplay, qhost::display_input_type eType, POINT pt, UINT nKey,
                    DWORD dwTime) {
  // Indexed by the event type, so the order must match the values of display_input_type.
  static const char* const kNames[] = {"", "DOWN", "MOVE", "UP", "KEY", "KEY UP"};
  qhost::display_input_event e = {};
  e.type = eType;
  e.x = (int32_t)pt.x;
  e.y = (int32_t)pt.y;
  e.key = nKey;
  e.time = dwTime;
  // Noted before the push, so LastInput also shows an event that the queue refused. A nonzero key
  // selects the key text, otherwise the point is written.
  m_strLast = kNames[eType] + std::string(" ") +
              (nKey != 0 ? std::to_string(nKey) : std::to_string(pt.x) + "," + std::to_string(pt.y));
  return rDisplay.push_input(e) ? TRUE : FALSE;
}

BOOL SimInput::OnButton(qhost::display& rDisplay, bool bDown, int nWindowX, int nWindowY, int nScale,
                        DWORD dwTime) {
  // A release without a press (the press was on another display) is dropped.
  if (bDown == m_bTouching) return TRUE;
  m_bTouching = bDown;
  m_bHasTouched = true;
  m_ptLast = WindowToDisplay(nWindowX, nWindowY, nScale, rDisplay.width(), rDisplay.height());
  return Push(rDisplay, bDown ? qhost::display_input_touch_down : qhost::display_input_touch_up, m_ptLast, 0,
              dwTime);
}

BOOL SimInput::OnMotion(qhost::display& rDisplay, int nWindowX, int nWindowY, int nScale, DWORD dwTime) {
  if (!m_bTouching) return TRUE;
  const POINT pt = WindowToDisplay(nWindowX, nWindowY, nScale, rDisplay.width(), rDisplay.height());
  // Several window pixels share one display pixel: at nScale 3, window x 30 to 32 all give 10, and
  // moving among them sends nothing.
  if (pt.x == m_ptLast.x && pt.y == m_ptLast.y) return TRUE;
  m_ptLast = pt;
  return Push(rDisplay, qhost::display_input_touch_move, pt, 0, dwTime);
}

BOOL SimInput::OnKey(qhost::display& rDisplay, bool bDown, UINT nKey, DWORD dwTime) {
  // Key events carry a zero point and leave m_ptLast alone, so the last touch stays known.
  const POINT pt = {0, 0};
  return Push(rDisplay, bDown ? qhost::display_input_key_down : qhost::display_input_key_up, pt, nKey, dwTime);
}

BOOL SimInput::EndTouch(qhost::display& rDisplay, DWORD dwTime) {
  if (!m_bTouching) return TRUE;
  // With the flag cleared, the real button release that follows is dropped by OnButton.
  m_bTouching = false;
  return Push(rDisplay, qhost::display_input_touch_up, m_ptLast, 0, dwTime);
}
