// Turns the simulator window's mouse and keys into events of the display's
// input queue: a press of the left button, moves while it is held and its
// release become touches at the display pixel under the pointer.
#pragma once

#include <windows.h>

#include <string>

#include "qhost/display.h"

class SimInput {
 public:
  // The display pixel under window pixel (nWindowX, nWindowY), kept on the
  // display (a held button can drag the pointer out of the window).
  static POINT WindowToDisplay(int nWindowX, int nWindowY, int nScale, int nWidth, int nHeight);

  // Each returns FALSE when the display refused the event (its queue is full).
  BOOL OnButton(qhost::display& rDisplay, bool bDown, int nWindowX, int nWindowY, int nScale, DWORD dwTime);
  BOOL OnMotion(qhost::display& rDisplay, int nWindowX, int nWindowY, int nScale, DWORD dwTime);
  BOOL OnKey(qhost::display& rDisplay, bool bDown, UINT nKey, DWORD dwTime);
  // A new display: a touch held on the old one is over.
  void Reset() { m_bTouching = false; }
  // Ends a touch that is held (its window is about to go) where it last was.
  BOOL EndTouch(qhost::display& rDisplay, DWORD dwTime);

  // For the overlay: "DOWN 12,40", "KEY 13", ...; the last touch point.
  const std::string& LastInput() const { return m_strLast; }
  POINT LastTouch() const { return m_ptLast; }
  bool HasTouched() const { return m_bHasTouched; }

 private:
  BOOL Push(qhost::display& rDisplay, qhost::display_input_type eType, POINT pt, UINT nKey, DWORD dwTime);

  bool m_bTouching = false;
  bool m_bHasTouched = false;
  POINT m_ptLast = {0, 0};
  std::string m_strLast;
};
