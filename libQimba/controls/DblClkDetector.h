// Recognises double taps from presses: the window class asks for no
// double-click messages, so a second press close in time and place is one.
#pragma once

#include <windows.h>

class CQimbaLayer;

#define DBLCLK_IDLE 0
#define DBLCLK_PRESSED 1
#define DBLCLK_RELEASED 2

class CDblClkDetector {
 public:
  explicit CDblClkDetector(CQimbaLayer* pOwner);
  ~CDblClkDetector();
  CDblClkDetector(const CDblClkDetector&) = delete;
  CDblClkDetector& operator=(const CDblClkDetector&) = delete;

  // TRUE when the press completed a double tap; the owner's OnLButtonDblClk
  // has then been called.
  BOOL OnLButtonDown(UINT nFlags, POINT pt);
  void OnLButtonUp();
  int GetState() const { return m_nState; }

 private:
  CQimbaLayer* m_pOwner;
  int m_nMaxDx;
  int m_nMaxDy;
  DWORD m_dwLastTime;
  UINT m_nMaxInterval;
  int m_nLastX;
  int m_nLastY;
  int m_nState;
};
